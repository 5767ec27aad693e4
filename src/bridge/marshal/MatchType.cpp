// MatchType: the fit of one script value to a parameter type, and of argument runs to type lists.
#include "bridge/marshal/MatchType.hpp"

#include <string>

#include "bridge/handles/LuaFunction.hpp"
#include "bridge/handles/LuaTable.hpp"
#include "bridge/handles/LuaThread.hpp"
#include "bridge/marshal/TarvixObject.hpp"
#include "bridge/state/NativeEntries.hpp"
#include "platform/core/Delegate.hpp"
#include "platform/core/Exception.hpp"

namespace tarvix::bridge {

namespace {

// Decides whether Lua values on the stack can be passed as parameters of given framework types,
// without converting anything. The forms that take a run of arguments compare the count first,
// then ask the single-value form about each position and stop at the first misfit. That form
// settles the root type, type tables and text arrays before it switches on the Lua type, and hands
// other tables and userdata to helpers.
bool isNumeric(const core::Type& type) {
    if (type.Kind() == core::TypeKind::Enumeration) return true;
    return type.Kind() == core::TypeKind::Primitive && &type != &core::TypeOf<std::string>() &&
           &type != &core::TypeOf<bool>();
}

bool isTextArray(const core::Type& type) {
    const core::Type* element = type.ElementType();
    return type.Kind() == core::TypeKind::Array && element &&
           (element == &core::TypeOf<char16_t>() || element == &core::TypeOf<uint8_t>());
}

bool fitsTable(lua_State* L, int pos, const core::Type& type) {
    // A table fits an array parameter whatever it holds; its elements are not looked at here.
    if (&type == &LuaTable::StaticType() || type.Kind() == core::TypeKind::Array) return true;
    if (type.Kind() == core::TypeKind::ValueRecord)
        return luaS_checkluatype(L, pos, type.Name().c_str()) != 0;
    return luaS_subclassof(L, pos, type.Name().c_str()) == 1;
}

}  // namespace

bool fitsUserdata(lua_State* L, int pos, const core::Type& type) {
    core::Object* object = TarvixObject::checkObj(L, pos);
    if (!object)
        throw core::Exception(core::ExceptionKind::NullReference,
                              "arg " + std::to_string(pos) + " carries no object");
    return object->GetType().Is(type);
}

bool matchType(lua_State* L, int pos, int luaType, const core::Type& type) {
    if (&type == &core::Object::StaticType()) return true;
    // A type table is an ordinary Lua table, so it has to be recognised before the switch, where
    // fitsTable would test it against the type's name instead.
    if (&type == &core::Type::StaticType() && TarvixObject::isTypeTable(L, pos)) return true;
    // Has to return before the switch: there a string fits only std::string, and a table would fit
    // any array.
    if (isTextArray(type)) return luaType == LUA_TSTRING || luaType == LUA_TUSERDATA;
    switch (luaType) {
        case LUA_TNIL:
            return !type.IsValueKind();
        case LUA_TBOOLEAN:
            return &type == &core::TypeOf<bool>();
        case LUA_TNUMBER:
            return isNumeric(type);
        case LUA_TSTRING:
            return &type == &core::TypeOf<std::string>();
        case LUA_TTABLE:
            return fitsTable(L, pos, type);
        case LUA_TFUNCTION:
            // Only a direct child of DelegateBase counts as a delegate type.
            return &type == &LuaFunction::StaticType() || type.Base() == &core::DelegateBase::StaticType();
        case LUA_TUSERDATA:
            return fitsUserdata(L, pos, type);
        case LUA_TTHREAD:
            return &type == &LuaThread::StaticType();
        // Light userdata and positions above the stack top end here.
        default:
            return false;
    }
}

bool matchType(lua_State* L, int pos, const core::Type& type) {
    return matchType(L, pos, lua_type(L, pos), type);
}

bool matchType(lua_State* L, int total, int first, std::span<const core::Type* const> types) {
    // With first = 2 and total = 4 the run is positions 2, 3 and 4, so three types are needed. An
    // empty run (first = total + 1) matches an empty list.
    if (total - first + 1 != static_cast<int>(types.size())) return false;
    for (size_t i = 0; i < types.size(); ++i)
        if (!matchType(L, first + static_cast<int>(i), *types[i])) return false;
    return true;
}

bool matchType(lua_State* L, int total, int first, std::span<const core::ParameterInfo> parameters) {
    if (total - first + 1 != static_cast<int>(parameters.size())) return false;
    for (size_t i = 0; i < parameters.size(); ++i)
        if (!matchType(L, first + static_cast<int>(i), *parameters[i].type)) return false;
    return true;
}

bool matchOutMarker(lua_State* L, int pos) { return matchType(L, pos, LuaOut::StaticType()); }

}  // namespace tarvix::bridge
