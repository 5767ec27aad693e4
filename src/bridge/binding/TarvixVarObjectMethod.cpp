// TarvixVarObject::MethodWrapper: overload choice, argument conversion and invocation of reflected methods.
#include <cfloat>
#include <cmath>
#include <string>

#include "bridge/handles/LuaFunction.hpp"
#include "bridge/handles/LuaTable.hpp"
#include "bridge/state/NativeEntries.hpp"
#include "bridge/marshal/TarvixObject.hpp"
#include "bridge/binding/TarvixVarObject.hpp"
#include "platform/core/Convert.hpp"
#include "platform/core/Exception.hpp"

namespace tarvix::bridge {

namespace {

// Stack index of the method userdata's first script value: a colon call's receiver sits there.
constexpr int kFrom = 2;

double numberAt(lua_State* L, int p) { return lua_tonumber(L, p); }
// Goes through lua_tonumber, which accepts numeric text ("12" gives 12) and answers 0 for a value
// that is no number, so a wrong argument doesn't raise here.
int64_t integerAt(lua_State* L, int p) { return LuaDLL::numberToInt64(numberAt(L, p)); }

// Single precision without leaving its range: beyond it the value becomes an infinity.
float toSingle(double value) {
    // Casting a double beyond the float range is undefined, so it is caught first: 1e39 becomes
    // positive infinity. A NaN fails both comparisons and stays NaN through the cast.
    if (value > FLT_MAX) return HUGE_VALF;
    if (value < -FLT_MAX) return -HUGE_VALF;
    return static_cast<float>(value);
}

// The value a missing or null argument stands for where a parameter is of a value kind or text
// (a value record: its boxed default value); null for other types.
core::Var defaultOf(const core::Type& type) {
    // Text is settled before the kinds are looked at, so a missing string becomes an empty one and
    // never reaches the conversion from zero below.
    if (&type == &core::TypeOf<std::string>()) return core::Var(std::string());
    if (type.Kind() == core::TypeKind::Enumeration) return core::Var::Enum(type, 0);
    if (type.Kind() == core::TypeKind::Primitive)
        return core::Convert::ChangeType(core::Var(int32_t{0}), type);
    if (type.Kind() == core::TypeKind::ValueRecord) return core::Var(type.MakeDefault());
    return nullptr;
}

}  // namespace

// Tests only the Lua type of the argument, without converting it, so trying an overload has no
// effect on the stack.
bool TarvixVarObject::MethodWrapper::matchType(lua_State* L, int pos, const core::Type& t) {
    const int luaType = lua_type(L, pos);
    const bool isBoolean = &t == &core::TypeOf<bool>();
    const bool isText = &t == &core::TypeOf<std::string>();
    // The Lua type must be a number exactly: the text "5" doesn't fit a numeric parameter, which
    // keeps an overload for numbers apart from one for strings.
    if (t.Kind() == core::TypeKind::Primitive && !isBoolean && !isText) return luaType == LUA_TNUMBER;
    if (isBoolean) return luaType == LUA_TBOOLEAN;
    if (isText) return luaType == LUA_TSTRING;
    switch (luaType) {
        case LUA_TTABLE:
            return &t == &LuaTable::StaticType() || luaS_checkluatype(L, pos, t.Name().c_str()) == 1;
        case LUA_TUSERDATA:
            // Any userdata fits any parameter that gets this far, so overloads that differ only in
            // their class are decided by list order.
            return true;
        case LUA_TFUNCTION:
            return &t == &LuaFunction::StaticType() || t.Kind() == core::TypeKind::Delegate;
        default:
            // Nil, numbers, strings and booleans that come this far fit only a parameter of the
            // base object type.
            return &t == &core::Object::StaticType();
    }
}

bool TarvixVarObject::MethodWrapper::matchType(lua_State* L, int from, const core::MemberInfo& m) {
    // Slot 1 holds the function object. For obj:Move(1, 2) the top is 4, so with from = 2 an
    // instance method counts 2 arguments, starting at slot 3. For a static Make(1, 2) there is no
    // receiver: the top is 3, the count is again 2 and the arguments start at slot 2.
    const int count = lua_gettop(L) - from + (m.isStatic ? 1 : 0);
    if (count != static_cast<int>(m.parameters.size())) return false;
    const int first = m.isStatic ? from : from + 1;
    for (size_t i = 0; i < m.parameters.size(); ++i)
        if (!matchType(L, first + static_cast<int>(i), *m.parameters[i].type)) return false;
    return true;
}

core::Var TarvixVarObject::MethodWrapper::checkVar(lua_State* L, int p, const core::Type& t) {
    const std::string& name = t.Name();
    if (name == "Int64") return core::Var(integerAt(L, p));
    if (name == "UInt64") return core::Var(static_cast<uint64_t>(integerAt(L, p)));
    // The narrower integers keep the low bits of the 64-bit value: 300 for a Byte gives 44, and -1
    // for a UInt32 gives 4294967295.
    if (name == "Int32") return core::Var(static_cast<int32_t>(integerAt(L, p)));
    if (name == "UInt32") return core::Var(static_cast<uint32_t>(integerAt(L, p)));
    if (name == "Int16") return core::Var(static_cast<int16_t>(integerAt(L, p)));
    if (name == "UInt16") return core::Var(static_cast<uint16_t>(integerAt(L, p)));
    if (name == "Byte") return core::Var(static_cast<uint8_t>(integerAt(L, p)));
    if (name == "Double") return core::Var(numberAt(L, p));
    if (name == "Single") return core::Var(toSingle(numberAt(L, p)));
    // Follows Lua's truth rule: nil and false give false, everything else gives true, the number 0
    // included.
    if (name == "Boolean") return core::Var(lua_toboolean(L, p) != 0);
    if (name == "String") {
        std::string text;
        return TarvixObject::checkType(L, p, text) ? core::Var(std::move(text)) : core::Var();
    }
    if (t.Kind() == core::TypeKind::Enumeration) return core::Var::Enum(t, integerAt(L, p));
    return TarvixObject::checkVar(L, p);
}

std::vector<core::Var> TarvixVarObject::MethodWrapper::checkArgs(lua_State* L, int from,
                                                                 const core::MemberInfo& m) {
    // There is one slot per parameter whatever the script passed, since invoke takes its arguments
    // by position. Surplus script arguments are ignored.
    std::vector<core::Var> args(m.parameters.size());
    const int top = lua_gettop(L);
    int pos = from + (m.isStatic ? 1 : 2);
    for (size_t i = 0; i < args.size() && pos <= top; ++i, ++pos)
        args[i] = checkVar(L, pos, *m.parameters[i].type);
    // This second pass fills the slots the script left out and also those where it passed nil. A
    // method of three parameters called with one argument gets that argument and two defaults.
    for (size_t i = 0; i < args.size(); ++i)
        if (args[i].IsNull()) args[i] = defaultOf(*m.parameters[i].type);
    return args;
}

int TarvixVarObject::MethodWrapper::forceInvoke(lua_State* L, const core::MemberInfo& m) const {
    if (m.kind != core::MemberKind::Method || !m.invoke)
        throw core::Exception(core::ExceptionKind::InvalidOperation, m.name + " is not a method");
    // Here the count starts from slot 1, the function object, while the overload test starts from
    // slot 2; both lead to the same first argument, slot 2 for a static method and slot 3 for an
    // instance method.
    std::vector<core::Var> args = checkArgs(L, 1, m);
    const core::Var result = m.invoke(m.isStatic ? nullptr : self.get(), args);
    lua_pushboolean(L, 1);
    if (result.IsNull()) return 1;
    TarvixObject::pushVar(L, result);
    int count = 2;
    for (size_t i = 0; i < args.size(); ++i) {
        if (!m.parameters[i].out && !m.parameters[i].byReference) continue;
        TarvixObject::pushVar(L, args[i]);
        ++count;
    }
    return count;
}

int TarvixVarObject::MethodWrapper::invoke(lua_State* L) const {
    if (mis.empty()) throw core::Exception(core::ExceptionKind::InvalidOperation, "no method to call");
    // The list has own members first, so where a class and its base both fit, the class's method
    // is called.
    for (const core::MemberInfo* member : mis)
        if (member->kind == core::MemberKind::Method && matchType(L, kFrom, *member))
            return forceInvoke(L, *member);
    // With no exact fit the first member is called all the same, which lets a script leave out
    // trailing arguments. If that member is no method, forceInvoke raises.
    return forceInvoke(L, *mis.front());
}

}  // namespace tarvix::bridge
