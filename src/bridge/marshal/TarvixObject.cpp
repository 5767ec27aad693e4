// TarvixObject: the result convention and the small tests and lookups of the marshalling core.
#include "bridge/marshal/TarvixObject.hpp"

#include <string>
#include <unordered_map>

#include "bridge/marshal/ObjectCache.hpp"
#include "bridge/state/Logger.hpp"
#include "bridge/state/NativeEntries.hpp"
#include "bridge/state/TarvixState.hpp"
#include "platform/core/Exception.hpp"
#include "platform/core/Members.hpp"

namespace tarvix::bridge {

// Implements the flag-first convention by which script-callable functions report success or
// failure, and the small tests and lookups around it. Success puts true below the results; failure
// gives false and a text. The guard and raising templates send whatever their body throws to
// errorOfCurrentException, and raiseOnFailure turns flagged values into plain results or a script
// error. The remaining functions inspect stack values, find types by name and cut a userdata's
// link when it is collected.
int TarvixObject::ok(lua_State* L) {
    lua_pushboolean(L, 1);
    return 1;
}

int TarvixObject::ok(lua_State* L, int count) {
    lua_pushboolean(L, 1);
    // With two results a, b the stack is a, b, true; inserting at -3 makes it true, a, b, and 3 is
    // returned.
    lua_insert(L, -count - 1);
    return count + 1;
}

int TarvixObject::error(lua_State* L, const std::exception& failure) {
    const auto* exception = dynamic_cast<const core::Exception*>(&failure);
    return error(L, exception ? std::string_view(exception->FullText()) : std::string_view(failure.what()));
}

int TarvixObject::error(lua_State* L, std::string_view text) {
    lua_pushboolean(L, 0);
    lua_pushlstring(L, text.data(), text.size());
    return 2;
}

// A failure that is no exception of ours is a script error caught on its way through this frame; its
// message is on top of the stack.
int TarvixObject::errorOfCurrentException(lua_State* L) noexcept {
    try {
        // Rethrows the exception being handled, so this may only be called from inside a catch
        // block.
        throw;
    } catch (const std::exception& failure) {
        return error(L, failure);
    } catch (...) {
        // An error value that is neither a string nor a number, such as a table, has no text to
        // pass on.
        std::string text = lua_isstring(L, -1) ? LuaDLL::lua_totext(L, -1) : "unknown failure";
        return error(L, text);
    }
}

void TarvixObject::assertTrue(bool condition, std::string_view text) {
    if (!condition) throw core::Exception(core::ExceptionKind::InvalidOperation, std::string(text));
}

int TarvixObject::pushTry(lua_State* L) {
    TarvixState* state = TarvixState::get(L);
    if (!state || !state->isMainThread()) {
        Logger::LogError("Can't call lua function in bg thread");
        return 0;
    }
    return state->pushTry();
}

int TarvixObject::raiseOnFailure(lua_State* L, int results) {
    // With a top of 5 and three results the flag is at 3 and its values at 4 and 5; a true flag is
    // removed and 2 is returned.
    const int flag = lua_gettop(L) - results + 1;
    if (results >= 1 && lua_toboolean(L, flag)) {
        lua_remove(L, flag);
        return results - 1;
    }
    if (results < 2) return luaL_error(L, "assertion failed!");
    lua_pushvalue(L, flag + 1);
    lua_replace(L, 1);
    lua_settop(L, 1);
    // Only text and numbers can be joined with a position; any other error value is raised
    // unchanged.
    if (lua_type(L, 1) == LUA_TSTRING || lua_type(L, 1) == LUA_TNUMBER) {
        luaL_where(L, 1);
        lua_insert(L, 1);
        lua_concat(L, 2);
    }
    // Does not return. No local of this frame needs a destructor, so leaving by a jump skips
    // nothing.
    return lua_error(L);
}

int TarvixObject::typeToString(lua_State* L) {
    luaL_checktype(L, 1, LUA_TTABLE);
    lua_pushliteral(L, "__fullname");
    lua_rawget(L, 1);
    return 1;
}

int TarvixObject::luaGC(lua_State* L) {
    if (ObjectCache* cache = ObjectCache::get(L)) {
        cache->destoryObject(L, 1);
        return 0;
    }
    // With no cache to reach there is no slot to give back, so the native side handles the link
    // alone.
    return luaS_releaselink(L);
}

void TarvixObject::checkLuaObject(lua_State* L, int pos) {
    if (!lua_getmetatable(L, pos))
        throw core::Exception(core::ExceptionKind::Argument, "expect luaobject as first argument");
}

bool TarvixObject::isTypeTable(lua_State* L, int pos) {
    if (!lua_istable(L, pos)) return false;
    // Made absolute before the key is pushed, which would shift a relative index. The raw read
    // then ignores a "__fullname" that is only inherited through a metatable.
    const int table = LuaDLL::lua_absindex(L, pos);
    lua_pushliteral(L, "__fullname");
    lua_rawget(L, table);
    const bool named = !lua_isnil(L, -1);
    lua_pop(L, 1);
    return named;
}

bool TarvixObject::isLuaClass(lua_State* L, int pos) { return luaS_subclassof(L, pos, nullptr) == 1; }

bool TarvixObject::isLuaValueType(lua_State* L, int pos) { return luaS_checkluatype(L, pos, nullptr) == 1; }

bool TarvixObject::luaTypeCheck(lua_State* L, int pos, const char* shortTypeName) {
    return luaS_checkluatype(L, pos, shortTypeName) != 0;
}

// Short names are not tried, unlike in ObjectCache::getTypeInGlobal.
const core::Type* TarvixObject::FindType(std::string_view name) {
    const core::TypeRegistry& registry = core::TypeRegistry::Instance();
    if (const core::Type* type = registry.FindByUniqueName(name)) return type;
    return registry.FindByFullName(name);
}

const std::string& TarvixObject::GetMethodName(const core::Type& type, const core::MemberInfo& method) {
    static std::unordered_map<const core::MemberInfo*, std::string> methodDict;  // display names
    // Keyed by the method's address alone, so the type of the first call fixes the text for later
    // ones. Entries are not erased and rehashing doesn't move them, so returned references stay
    // valid.
    auto [it, inserted] = methodDict.try_emplace(&method);
    if (inserted) it->second = type.Name() + "." + method.name;
    return it->second;
}

// Always throws, so the cast that follows it in checkSelf is reached only by a real T.
void TarvixObject::throwCast(const core::Object& object, const core::Type& target) {
    throw core::Exception::InvalidCast(object.GetType(), target);
}

}  // namespace tarvix::bridge
