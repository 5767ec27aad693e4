// Helper: the functions of the class table `Tarvix`.
#include "bridge/marshal/Helper.hpp"

#include <lua.hpp>
#include <string>
#include <string_view>
#include <vector>

#include "bridge/handles/LuaFunction.hpp"
#include "bridge/marshal/HelperArrays.hpp"
#include "bridge/marshal/LuaClassObject.hpp"
#include "bridge/marshal/LuaOut.hpp"
#include "bridge/marshal/Marshal.hpp"
#include "bridge/marshal/MatchType.hpp"
#include "bridge/marshal/TarvixObject.hpp"
#include "bridge/marshal/TypeTables.hpp"
#include "bridge/state/detail/EmbeddedChunk.hpp"
#include "platform/core/Array.hpp"
#include "platform/core/Delegate.hpp"
#include "platform/core/Enumerable.hpp"
#include "platform/core/Exception.hpp"
#include "platform/core/Members.hpp"
#include "platform/engine/EngineObject.hpp"

namespace tarvix::bridge {

// Fills the script table `Tarvix` and implements its functions. Apart from the version getter, the
// script entries run their work inside TarvixObject::guard, so a C++ exception does not travel
// through Lua's frames. They return a count that covers a leading success flag as well as the
// values; the iterator step, which Lua calls directly, strips that flag itself. The type is
// registered on the first call to StaticType, and reg then builds the table in a given state.
const core::Type& Helper::StaticType() {
    static const core::Type& type = core::TypeRegistry::Instance().Register(
        {.fullName = "Tarvix.Helper", .base = &core::Object::StaticType()});
    return type;
}

namespace {

// Calls StaticType during static initialisation, so the type is registered before reg is run.
// Nothing reads the variable, hence the attribute.
[[maybe_unused]] const core::Type& helperTypeAtStart = Helper::StaticType();

constexpr const char* classChunkName = "TarvixClass";

// Turns an unknown name into an Argument failure, so CreateClass and GetClass can use the result
// without a null test.
const core::Type& requireType(std::string_view name) {
    const core::Type* type = TarvixObject::FindType(name);
    if (!type)
        throw core::Exception(core::ExceptionKind::Argument,
                              "Can't find " + std::string(name) + " to create");
    return *type;
}

// The strict type check comes first because Lua's own text conversion would also accept a number
// as a name.
std::string checkTypeName(lua_State* L, int pos) {
    LuaDLL::luaL_checktype(L, pos, LUA_TSTRING);
    return LuaDLL::lua_totext(L, pos);
}

// A missing function is reported when the action is run, not when CreateAction makes it.
void runAction(LuaFunction* function) {
    if (!function)
        throw core::Exception(core::ExceptionKind::NullReference, "the action was made without a function");
    function->call();
}

// The first constructor whose parameters fit the arguments from 2, called; nothing when none fits.
int construct(lua_State* L, const core::Type& type) {
    const core::MemberTable* members = type.Members();
    // A type without a member table answers success with no value, the same as when no constructor
    // fits.
    if (!members) return TarvixObject::ok(L);
    const int top = lua_gettop(L);
    for (const auto& member : members->All()) {
        if (member->kind != core::MemberKind::Constructor || !member->isPublic) continue;
        // Matching starts at 2 because position 1 holds the class name. The first fit wins, so the
        // order of the member table decides between constructors that accept the same arguments.
        if (!matchType(L, top, 2, std::span<const core::ParameterInfo>(member->parameters))) continue;
        std::vector<core::Var> args;
        // Parameter i is read from stack position 2 + i, so the third one (i = 2) comes from
        // position 4.
        for (size_t i = 0; i < member->parameters.size(); ++i)
            args.push_back(TarvixObject::checkVar(L, 2 + static_cast<int>(i), *member->parameters[i].type));
        TarvixObject::pushVar(L, member->invoke(nullptr, args));
        return TarvixObject::ok(L, 1);
    }
    return TarvixObject::ok(L);
}

// The iterator's step, a plain function: the enumerator is its upvalue. A failure is raised once the
// guarded step has returned, with nothing of C++ left to unwind.
int iterStep(lua_State* L) {
    const int count = TarvixObject::guard(L, [L] {
        auto* enumerator = dynamic_cast<core::IEnumerator*>(TarvixObject::checkObj(L, lua_upvalueindex(1)));
        if (!enumerator) return TarvixObject::ok(L);
        if (!enumerator->MoveNext()) {
            // Disposed on the step that finds no further element. The flag returned alone then
            // becomes zero results, which ends a generic `for`.
            enumerator->Dispose();
            return TarvixObject::ok(L);
        }
        TarvixObject::pushVar(L, enumerator->Current());
        return TarvixObject::ok(L, 1);
    });
    // The count includes the flag, which lies below the values. A generic `for` passes two
    // arguments, so after one element the top is 4, count is 2 and the flag is at 3; at the end
    // the top is 3, count is 1 and the flag is again at 3.
    const int flag = lua_gettop(L) - count + 1;
    // lua_error raises whatever is on top of the stack, so the flag is left in place below it.
    if (!lua_toboolean(L, flag)) return lua_error(L);
    lua_remove(L, flag);
    return count - 1;
}

int pushOut(lua_State* L) {
    return TarvixObject::guard(L, [L] {
        TarvixObject::pushObject(L, &Helper::luaOut());
        return TarvixObject::ok(L, 1);
    });
}

int pushVersion(lua_State* L) {
    LuaDLL::lua_pushinteger(L, Helper::version);
    return TarvixObject::ok(L, 1);
}

}  // namespace

LuaOut& Helper::luaOut() {
    // A function-local static: every state in the process shares this one marker, and the
    // reference keeps it alive.
    static const core::Ref<LuaOut> marker = core::MakeRef<LuaOut>();
    return *marker;
}

void Helper::reg(lua_State* L) {
    luaOut();
    TypeTables::getTypeTable(L, "Tarvix");
    for (auto [name, function] : {std::pair{"CreateAction", &CreateAction},
                                  {"CreateClass", &CreateClass},
                                  {"GetClass", &GetClass},
                                  {"iter", &iter},
                                  {"ToString", &ToString},
                                  {"As", &As},
                                  {"IsNull", &IsNull},
                                  {"MakeArray", &MakeArray},
                                  {"ToBytes", &ToBytes}})
        TypeTables::addMember(L, name, function, false);
    // Both have a getter and a null where a setter would go, which keeps them read-only.
    TypeTables::addMember(L, "out", &pushOut, nullptr, false);
    TypeTables::addMember(L, "version", &pushVersion, nullptr, false);
    lua_pushliteral(L, "Class");
    detail::runEmbeddedChunk(L, classChunkName, 1);
    // With the key and the chunk's single result on top, -4 is the slot that was -2 before the key
    // was pushed. It depends on the stack layout left by getTypeTable and the addMember calls, so
    // anything extra pushed in between would send the write elsewhere.
    lua_rawset(L, -4);
    TypeTables::createTypeMetatable(L, Helper::StaticType());
}

int Helper::CreateAction(lua_State* L) {
    return TarvixObject::guard(L, [L] {
        core::Ref<LuaFunction> function = Marshal<core::Ref<LuaFunction>>::check(L, 1);
        // The lambda holds its own reference, so the Lua function stays available for as long as
        // the delegate exists.
        auto action = core::Delegate<void()>::FromFunction([function] { runAction(function.get()); });
        TarvixObject::pushObject(L, action.get());
        return TarvixObject::ok(L, 1);
    });
}

int Helper::CreateClass(lua_State* L) {
    return TarvixObject::guard(L, [L] { return construct(L, requireType(checkTypeName(L, 1))); });
}

int Helper::GetClass(lua_State* L) {
    return TarvixObject::guard(L, [L] {
        auto classObject = core::MakeRef<LuaClassObject>(requireType(checkTypeName(L, 1)));
        TarvixObject::pushObject(L, classObject.get());
        return TarvixObject::ok(L, 1);
    });
}

int Helper::iter(lua_State* L) {
    return TarvixObject::guard(L, [L] {
        // The cast gives null both for a missing object and for one that isn't enumerable, so both
        // end in the same failure.
        auto* enumerable = dynamic_cast<core::IEnumerable*>(TarvixObject::checkObj(L, 1));
        if (!enumerable)
            throw core::Exception(core::ExceptionKind::Argument, "passed in object isn't enumerable");
        core::Ref<core::IEnumerator> enumerator = enumerable->GetEnumerator();
        TarvixObject::pushObject(L, enumerator.get());
        // The closure takes the enumerator off the stack as its upvalue, which keeps it reachable
        // for the whole loop, as in `for x in Tarvix.iter(list) do`.
        lua_pushcclosure(L, &iterStep, 1);
        return TarvixObject::ok(L, 1);
    });
}

int Helper::ToString(lua_State* L) {
    return TarvixObject::guard(L, [L] {
        // Null answers nil, a byte array becomes a Lua string of its contents, and any other
        // object answers its own ToString.
        core::Object* object = TarvixObject::checkObj(L, 1);
        if (!object)
            lua_pushnil(L);
        else if (auto* bytes = dynamic_cast<core::Array<uint8_t>*>(object))
            LuaDLL::lua_pushlstring(L, bytes->Items());
        else
            TarvixObject::pushValue(L, object->ToString());
        return TarvixObject::ok(L, 1);
    });
}

int Helper::As(lua_State* L) {
    return TarvixObject::guard(L, [L] {
        const int objectType = lua_type(L, 1);
        if (objectType != LUA_TUSERDATA && objectType != LUA_TTABLE)
            return TarvixObject::error(L, "No matched type of param 1");
        if (!lua_istable(L, 2)) return TarvixObject::error(L, "No matched type of param 2");
        lua_pushliteral(L, "__fullname");
        // Raw access reads the class table's own field without running metamethods. The name found
        // there is the registry key of that class's metatable.
        lua_rawget(L, 2);
        if (lua_isnil(L, -1)) return TarvixObject::error(L, "No matched type of param 2");
        lua_rawget(L, LUA_REGISTRYINDEX);
        // Changes the argument in place: a userdata or table has one metatable, so every script
        // reference to it sees the new class. The value returned is the same one, not a copy.
        lua_setmetatable(L, 1);
        lua_pushvalue(L, 1);
        return TarvixObject::ok(L, 1);
    });
}

int Helper::IsNull(lua_State* L) {
    return TarvixObject::guard(L, [L] {
        const int type = lua_type(L, 1);
        bool isNull = false;
        // LUA_TNONE covers a call without arguments. Numbers, strings and plain tables skip both
        // branches and answer false.
        if (type == LUA_TNIL || type == LUA_TNONE) {
            isNull = true;
        } else if (type == LUA_TUSERDATA || TarvixObject::isLuaClass(L, 1)) {
            core::Object* object = TarvixObject::checkObj(L, 1);
            if (!object)
                throw core::Exception(core::ExceptionKind::NullReference, "the userdata carries no object");
            // A script can still hold the userdata of an engine object that has been destroyed, so
            // liveness decides here rather than the pointer.
            if (auto* engineObject = dynamic_cast<engine::EngineObject*>(object))
                isNull = !engine::EngineObject::IsAlive(engineObject);
            else
                isNull = object->Equals(nullptr);
        }
        LuaDLL::lua_pushboolean(L, isNull);
        return TarvixObject::ok(L, 1);
    });
}

int Helper::MakeArray(lua_State* L) {
    return TarvixObject::guard(L, [L] {
        const core::Type* elementType = Marshal<const core::Type*>::check(L, 1);
        if (!elementType) throw core::Exception(core::ExceptionKind::Argument, "expect an element type");
        LuaDLL::luaL_checktype(L, 2, LUA_TTABLE);
        // The raw length fixes the array's size before it is filled: {10, 20, 30} gives three
        // elements.
        core::Ref<core::ArrayBase> array =
            HelperArrays::make(*elementType, static_cast<int32_t>(LuaDLL::lua_rawlen(L, 2)));
        TarvixArray::fillFromTable(L, 2, *array);
        TarvixObject::pushObject(L, array.get());
        return TarvixObject::ok(L, 1);
    });
}

int Helper::ToBytes(lua_State* L) {
    return TarvixObject::guard(L, [L] {
        std::optional<std::vector<uint8_t>> bytes;
        // Other kinds leave the optional empty and answer nil instead of failing.
        if (lua_type(L, 1) == LUA_TSTRING || lua_type(L, 1) == LUA_TNUMBER) bytes = LuaDLL::lua_tobytes(L, 1);
        if (!bytes) {
            lua_pushnil(L);
            return TarvixObject::ok(L, 1);
        }
        auto array = core::MakeRef<core::Array<uint8_t>>(static_cast<int32_t>(bytes->size()));
        std::copy(bytes->begin(), bytes->end(), array->begin());
        TarvixObject::pushObject(L, static_cast<core::ArrayBase*>(array.get()));
        return TarvixObject::ok(L, 1);
    });
}

}  // namespace tarvix::bridge
