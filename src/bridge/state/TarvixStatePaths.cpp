// TarvixState: reads and stores by dotted path, integer index or object key.
#include <string>
#include <vector>

#include "bridge/handles/LuaFunction.hpp"
#include "bridge/state/LuaStackGuard.hpp"
#include "bridge/handles/LuaTable.hpp"
#include "bridge/marshal/TarvixObject.hpp"
#include "bridge/state/TarvixState.hpp"
#include "platform/core/Exception.hpp"

namespace tarvix::bridge {

namespace {

// container, key[, value], raw flag: container[key] (three arguments) or container[key] = value
// (four). Runs protected, so a container that can't be indexed (or a failing metamethod) becomes an
// orderly failure.
int protectedAccess(lua_State* L) {
    int top = lua_gettop(L);
    bool raw = lua_toboolean(L, top);
    lua_settop(L, top - 1);
    if (raw && !lua_istable(L, 1)) return luaL_error(L, "attempt to index a %s value", luaL_typename(L, 1));
    if (top == 4) {
        raw ? lua_rawset(L, 1) : lua_settable(L, 1);
        return 0;
    }
    raw ? lua_rawget(L, 1) : lua_gettable(L, 1);
    return 1;
}

// Runs protectedAccess over the `operands` values on top (container, key[, value]); a read leaves the
// value in their place, a store leaves nothing.
void accessTop(lua_State* L, int operands, bool raw) {
    lua_pushcfunction(L, &protectedAccess);
    lua_insert(L, -operands - 1);
    lua_pushboolean(L, raw);
    if (lua_pcall(L, operands + 1, operands == 2 ? 1 : 0, 0) != 0) {
        std::string message = LuaDLL::lua_totext(L, -1);
        lua_pop(L, 1);
        throw core::Exception("LuaException", message);
    }
}

// Replaces the container and key on top with container[key].
void indexTop(lua_State* L, bool raw) { accessTop(L, 2, raw); }

// Pops the container, key and value on top, storing the value.
void storeTop(lua_State* L, bool raw) { accessTop(L, 3, raw); }

std::vector<std::string_view> splitPath(std::string_view path, bool wholekey) {
    std::vector<std::string_view> parts;
    if (wholekey) {
        parts.push_back(path);
        return parts;
    }
    size_t start = 0;
    while (true) {
        size_t dot = path.find('.', start);
        parts.push_back(
            path.substr(start, dot == std::string_view::npos ? std::string_view::npos : dot - start));
        if (dot == std::string_view::npos) return parts;
        start = dot + 1;
    }
}

void pushKey(lua_State* L, std::string_view key) { lua_pushlstring(L, key.data(), key.size()); }

// Pushes the globals for reference 0, else the referenced table.
void pushStart(lua_State* L, int tableRef) {
    if (tableRef == 0)
        lua_pushvalue(L, LUA_GLOBALSINDEX);
    else
        lua_rawgeti(L, LUA_REGISTRYINDEX, tableRef);
}

// Walks the elements, converting each value; stops at the first that reads as null.
core::Var readPath(lua_State* L, int tableRef, std::string_view path, bool wholekey, bool rawget) {
    LuaStackGuard guard(L);
    pushStart(L, tableRef);
    core::Var value;
    for (std::string_view part : splitPath(path, wholekey)) {
        pushKey(L, part);
        indexTop(L, rawget);
        value = TarvixObject::checkVar(L, -1);
        if (value.IsNull()) break;
    }
    return value;
}

void writePath(lua_State* L, int tableRef, std::string_view path, const core::Var& value, bool wholekey,
               bool rawset) {
    LuaStackGuard guard(L);
    pushStart(L, tableRef);
    std::vector<std::string_view> parts = splitPath(path, wholekey);
    for (size_t i = 0; i + 1 < parts.size(); ++i) {
        pushKey(L, parts[i]);
        indexTop(L, rawset);
    }
    pushKey(L, parts.back());
    TarvixObject::pushVar(L, value);
    storeTop(L, rawset);
}

// Reads the key pushed by `pushKeyValue` from the referenced table.
template <class PushKey>
core::Var readKey(lua_State* L, int tableRef, bool raw, PushKey&& pushKeyValue) {
    LuaStackGuard guard(L);
    pushStart(L, tableRef);
    pushKeyValue();
    indexTop(L, raw);
    return TarvixObject::checkVar(L, -1);
}

template <class PushKey>
void writeKey(lua_State* L, int tableRef, bool raw, const core::Var& value, PushKey&& pushKeyValue) {
    LuaStackGuard guard(L);
    pushStart(L, tableRef);
    pushKeyValue();
    TarvixObject::pushVar(L, value);
    storeTop(L, raw);
}

// The handle held by a path's value; null stays null, any other kind is a cast failure.
template <class Handle>
core::Ref<Handle> handleAt(const core::Var& value) {
    if (value.IsNull()) return nullptr;
    if (!value.Is<core::Ref<Handle>>())
        throw core::Exception::InvalidCast(*value.GetType(), Handle::StaticType());
    return value.Get<core::Ref<Handle>>();
}

}  // namespace

core::Var TarvixState::getValue(std::string_view path, bool wholekey, bool rawget) {
    return readPath(L(), 0, path, wholekey, rawget);
}

void TarvixState::setValue(std::string_view path, const core::Var& value, bool wholekey, bool rawset) {
    writePath(L(), 0, path, value, wholekey, rawset);
}

core::Var TarvixState::getValue(int tableRef, std::string_view path, bool wholekey, bool rawget) {
    return readPath(L(), tableRef, path, wholekey, rawget);
}

void TarvixState::setValue(int tableRef, std::string_view path, const core::Var& value, bool wholekey,
                           bool rawset) {
    writePath(L(), tableRef, path, value, wholekey, rawset);
}

core::Var TarvixState::getValue(int tableRef, int64_t index, bool rawget) {
    lua_State* L = this->L();
    return readKey(L, tableRef, rawget && index >= 1,
                   [&] { lua_pushnumber(L, static_cast<lua_Number>(index)); });
}

void TarvixState::setValue(int tableRef, int64_t index, const core::Var& value, bool rawset) {
    lua_State* L = this->L();
    writeKey(L, tableRef, rawset && index >= 1, value,
             [&] { lua_pushnumber(L, static_cast<lua_Number>(index)); });
}

core::Var TarvixState::getValue(int tableRef, core::Object* key, bool rawget) {
    lua_State* L = this->L();
    return readKey(L, tableRef, rawget, [&] { TarvixObject::pushObject(L, key); });
}

void TarvixState::setValue(int tableRef, core::Object* key, const core::Var& value) {
    lua_State* L = this->L();
    writeKey(L, tableRef, false, value, [&] { TarvixObject::pushObject(L, key); });
}

core::Ref<LuaFunction> TarvixState::getFunction(std::string_view path) {
    return handleAt<LuaFunction>(getValue(path));
}

core::Ref<LuaTable> TarvixState::getTable(std::string_view path) {
    return handleAt<LuaTable>(getValue(path));
}

}  // namespace tarvix::bridge
