// TypeTables: building, linking and storing the class, static and instance tables of a type.
#include "bridge/marshal/TypeTables.hpp"

#include <string>

#include "bridge/marshal/ObjectCache.hpp"
#include "bridge/marshal/TarvixObject.hpp"
#include "bridge/state/TarvixState.hpp"
#include "platform/core/Color.hpp"
#include "platform/core/Exception.hpp"
#include "platform/core/Quaternion.hpp"
#include "platform/core/Vector2.hpp"
#include "platform/core/Vector3.hpp"
#include "platform/core/Vector4.hpp"

namespace tarvix::bridge {

namespace {

// Turns a framework type into Lua tables that scripts can call and look members up in. A
// registration leaves a class, a static and an instance table on the stack, addMember fills the
// upper two by relative position, and createTypeMetatable links them to a registered base,
// completes them and stores them in the registry. No C++ variables are shared: the working state
// is the Lua stack and the registry, so each step depends on the exact stack the previous one
// left. init has to come first, because linkParents reads the base object table it stores.
constexpr const char* kBaseObjectKey = "__luabaseobject";
constexpr std::string_view kStaticSuffix = "_s";

struct Metamethod {
    const char* key;         // metatable field
    LuaCSFunction function;  // behind the check closure
};

// completeInstanceMeta writes these into each instance table itself, because Lua looks metamethods
// up raw in the metatable and would not follow "__parent" to find them.
constexpr Metamethod kOperatorMetamethods[] = {
    {"__add", &TypeTables::luaAdd}, {"__sub", &TypeTables::luaSub}, {"__mul", &TypeTables::luaMul},
    {"__div", &TypeTables::luaDiv}, {"__unm", &TypeTables::luaUnm}, {"__eq", &TypeTables::luaEq},
    {"__le", &TypeTables::luaLe},   {"__lt", &TypeTables::luaLt},   {"__tostring", &TypeTables::ToString},
};

constexpr Metamethod kBaseObjectFunctions[] = {
    {"ToString", &TypeTables::ToString}, {"GetHashCode", &TypeTables::GetHashCode},
    {"Equals", &TypeTables::Equals},     {"GetType", &TypeTables::GetType},
    {"Unlink", &TypeTables::Unlink},
};

void pushName(lua_State* L, std::string_view name) { lua_pushlstring(L, name.data(), name.size()); }

// table[key] := the value on top (popped); `table` is an index taken with the value on the stack.
void rawSetField(lua_State* L, int table, const char* key) {
    // The index is fixed before the key is pushed, since a relative one would then point
    // elsewhere: with the table at 5 and the value at 6, -2 means 5 now but 6 once the key sits at
    // 7.
    const int absolute = LuaDLL::lua_absindex(L, table);
    lua_pushstring(L, key);
    lua_insert(L, -2);
    lua_rawset(L, absolute);
}

TarvixState& stateOf(lua_State* L) {
    TarvixState* state = TarvixState::get(L);
    if (!state)
        throw core::Exception(core::ExceptionKind::InvalidOperation, "no TarvixState owns this lua state");
    return *state;
}

// The member-read and member-write functions of the state as "__index" and "__newindex".
void setLookup(lua_State* L, int table) {
    const int absolute = LuaDLL::lua_absindex(L, table);
    const TarvixState& state = stateOf(L);
    lua_rawgeti(L, LUA_REGISTRYINDEX, state.indexFuncRef());
    rawSetField(L, absolute, "__index");
    lua_rawgeti(L, LUA_REGISTRYINDEX, state.newIndexFuncRef());
    rawSetField(L, absolute, "__newindex");
}

// Stores the nearest registered base's tables as "__parent" of the instance (-1) and static (-2)
// tables; an instance table without one links to the base object table.
void linkParents(lua_State* L, const core::Type* base) {
    // Bases without a stored instance table are skipped: for C deriving from B deriving from A,
    // with only A registered, starting at B links C to A. A base has to be registered before its
    // derived types, since one added later is not linked in afterwards.
    for (const core::Type* type = base; type && type != &core::Object::StaticType(); type = type->Base()) {
        lua_getfield(L, LUA_REGISTRYINDEX, type->UniqueName().c_str());
        if (lua_isnil(L, -1)) {
            lua_pop(L, 1);
            continue;
        }
        // With the base's instance table on top, -2 is the new instance table. The store pops it,
        // and once the base's static table is pushed, -3 is the new static table.
        rawSetField(L, -2, "__parent");
        lua_getfield(L, LUA_REGISTRYINDEX, type->FullName().c_str());
        rawSetField(L, -3, "__parent");
        return;
    }
    // Reached when no registered base was found. Only the instance table gets a parent here; the
    // static table is left without "__parent".
    lua_getfield(L, LUA_REGISTRYINDEX, kBaseObjectKey);
    rawSetField(L, -2, "__parent");
}

}  // namespace

void TypeTables::init(lua_State* L) {
    lua_newtable(L);
    for (const Metamethod& entry : kBaseObjectFunctions) {
        TarvixObject::pushValue(L, entry.function);
        rawSetField(L, -2, entry.key);
    }
    lua_setfield(L, LUA_REGISTRYINDEX, kBaseObjectKey);
}

void TypeTables::newTypeTable(lua_State* L, std::string_view dottedName) {
    const int top = lua_gettop(L);
    lua_pushvalue(L, LUA_GLOBALSINDEX);
    size_t start = 0;
    // Each round handles one part of the name. For "A.B" the first finds the dot at 1, takes "A"
    // and moves start to 2; the second finds no dot, takes "B" and breaks.
    while (start <= dottedName.size()) {
        const size_t dot = dottedName.find('.', start);
        const std::string_view part =
            dottedName.substr(start, dot == std::string_view::npos ? dot : dot - start);
        pushName(L, part);
        lua_rawget(L, -2);
        if (lua_isnil(L, -1)) {
            lua_pop(L, 1);
            lua_newtable(L);
            pushName(L, part);
            // The store consumes this copy, so the new table itself stays on top. At that point -4
            // is the parent, below the new table, the name and the copy.
            lua_pushvalue(L, -2);
            lua_rawset(L, -4);
        } else if (!lua_istable(L, -1)) {
            // Restores the stack height from entry before throwing; tables already created for
            // earlier parts stay in their parents.
            lua_settop(L, top);
            throw core::Exception(
                core::ExceptionKind::InvalidOperation,
                "can't register " + std::string(dottedName) + ": " + std::string(part) + " is not a table");
        }
        // Drops the parent from under the table just found or made, so the whole walk adds exactly
        // one value to the stack.
        lua_remove(L, -2);
        if (dot == std::string_view::npos) break;
        start = dot + 1;
    }
}

void TypeTables::getTypeTable(lua_State* L, std::string_view dottedName) {
    newTypeTable(L, dottedName);
    lua_newtable(L);
    lua_newtable(L);
}

void TypeTables::getEnumTable(lua_State* L, std::string_view dottedName) { newTypeTable(L, dottedName); }

void TypeTables::addMember(lua_State* L, std::string_view name, LuaCSFunction function) {
    if (name.ends_with(kStaticSuffix))
        addMember(L, name.substr(0, name.size() - kStaticSuffix.size()), function, false);
    else
        addMember(L, name, function, true);
}

void TypeTables::addMember(lua_State* L, std::string_view name, LuaCSFunction function, bool instance) {
    // Resolved before the name and function are pushed. With class, static and instance tables at
    // 1, 2 and 3, a static member turns -2 into 2, which stays right as the stack grows.
    const int table = LuaDLL::lua_absindex(L, instance ? -1 : -2);
    pushName(L, name);
    TarvixObject::pushValue(L, function);
    lua_rawset(L, table);
}

void TypeTables::addMember(lua_State* L, std::string_view name, LuaCSFunction getter, LuaCSFunction setter,
                           bool instance) {
    const int table = LuaDLL::lua_absindex(L, instance ? -1 : -2);
    pushName(L, name);
    // The getter belongs at 1 and the setter at 2 even when the other is missing, so a write-only
    // property has nil at 1 and its setter still at 2.
    lua_createtable(L, 2, 0);
    if (getter) {
        TarvixObject::pushValue(L, getter);
        lua_rawseti(L, -2, 1);
    }
    if (setter) {
        TarvixObject::pushValue(L, setter);
        lua_rawseti(L, -2, 2);
    }
    lua_rawset(L, table);
}

void TypeTables::addMember(lua_State* L, std::string_view name, Raising function, bool instance) {
    const int table = LuaDLL::lua_absindex(L, instance ? -1 : -2);
    pushName(L, name);
    lua_pushcfunction(L, function.function);
    lua_rawset(L, table);
}

void TypeTables::addMember(lua_State* L, std::string_view name, Raising getter, Raising setter,
                           bool instance) {
    const int table = LuaDLL::lua_absindex(L, instance ? -1 : -2);
    pushName(L, name);
    lua_createtable(L, 2, 0);
    if (getter.function) {
        lua_pushcfunction(L, getter.function);
        lua_rawseti(L, -2, 1);
    }
    if (setter.function) {
        lua_pushcfunction(L, setter.function);
        lua_rawseti(L, -2, 2);
    }
    lua_rawset(L, table);
}

void TypeTables::addMember(lua_State* L, int32_t value, std::string_view name) {
    pushName(L, name);
    lua_pushinteger(L, value);
    lua_rawset(L, -3);
}

void TypeTables::reg(lua_State* L, std::string_view name, LuaCSFunction function,
                     std::string_view dottedName) {
    const int top = lua_gettop(L);
    newTypeTable(L, dottedName);
    pushName(L, name);
    TarvixObject::pushValue(L, function);
    lua_rawset(L, -3);
    lua_settop(L, top);
}

// Without a base argument the type's own Base() is not consulted: the instance table links
// straight to the base object table.
void TypeTables::createTypeMetatable(lua_State* L, const core::Type& type) {
    createTypeMetatable(L, nullptr, type, nullptr);
}

void TypeTables::createTypeMetatable(lua_State* L, LuaCSFunction constructor, const core::Type& type) {
    createTypeMetatable(L, constructor, type, nullptr);
}

void TypeTables::createTypeMetatable(lua_State* L, LuaCSFunction constructor, const core::Type& type,
                                     const core::Type* base) {
    // The order follows the stack. Linking needs the static and instance tables both in place;
    // completeInstanceMeta then pops the instance table, which brings the static table to the top
    // for completeTypeMeta, and the last pop removes the class table.
    linkParents(L, base);
    completeInstanceMeta(L, type);
    completeTypeMeta(L, constructor, type);
    lua_pop(L, 1);
}

void TypeTables::completeInstanceMeta(lua_State* L, const core::Type& type) {
    pushName(L, type.Name());
    rawSetField(L, -2, "__typename");
    setLookup(L, -1);
    for (const Metamethod& entry : kOperatorMetamethods) {
        TarvixObject::pushValue(L, entry.function);
        rawSetField(L, -2, entry.key);
    }
    lua_pushcfunction(L, &TarvixObject::luaGC);
    rawSetField(L, -2, "__gc");
    if (isImplByLua(type)) {
        lua_pushvalue(L, -1);
        // The dot is part of one global key: lua_setfield does not split names, so this is not a
        // field of the class table that newTypeTable reached.
        lua_setfield(L, LUA_GLOBALSINDEX, (type.FullName() + ".Instance").c_str());
    }
    lua_setfield(L, LUA_REGISTRYINDEX, type.UniqueName().c_str());
}

void TypeTables::completeTypeMeta(lua_State* L, LuaCSFunction constructor, const core::Type& type) {
    pushName(L, type.UniqueName());
    // Here -3 is the class table, below the static table and the name just pushed.
    rawSetField(L, -3, "__fullname");
    setLookup(L, -1);
    // Calling the class table in a script runs this function, because the static table becomes its
    // metatable below. The fallback keeps "__call" from being nil.
    TarvixObject::pushValue(L, constructor ? constructor : &noConstructor);
    rawSetField(L, -2, "__call");
    lua_pushcfunction(L, &TarvixObject::typeToString);
    rawSetField(L, -2, "__tostring");
    // Two references are needed: lua_setmetatable pops this copy, and lua_setfield then pops the
    // original into the registry.
    lua_pushvalue(L, -1);
    lua_setmetatable(L, -3);
    lua_setfield(L, LUA_REGISTRYINDEX, type.FullName().c_str());
}

int TypeTables::noConstructor(lua_State* L) { return TarvixObject::error(L, "Can't new this object"); }

void TypeTables::gc(lua_State* L, int pos, core::Object* object) {
    // Resolved first, because the nil pushed below would shift a relative position by one.
    const int absolute = LuaDLL::lua_absindex(L, pos);
    ObjectCache* cache = ObjectCache::get(L);
    // Without its metatable the userdata has no finalizer left to let its object go.
    if (cache) cache->destoryObject(L, absolute);
    lua_pushnil(L);
    lua_setmetatable(L, absolute);
    if (cache) cache->gc(L, object);
}

bool TypeTables::isImplByLua(const core::Type& type) {
    // Compares the addresses of type objects, so a type derived from one of these does not count.
    return &type == &core::TypeOf<core::Color>() || &type == &core::TypeOf<core::Vector2>() ||
           &type == &core::TypeOf<core::Vector3>() || &type == &core::TypeOf<core::Vector4>() ||
           &type == &core::TypeOf<core::Quaternion>();
}

}  // namespace tarvix::bridge
