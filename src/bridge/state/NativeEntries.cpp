// Native bridge entries: object userdata layout, value tables and string helpers.
#include "bridge/state/NativeEntries.hpp"

#include <array>
#include <cmath>
#include <cstring>
#include <initializer_list>
#include <string>
#include <utility>

#include "bridge/state/TarvixState.hpp"
#include "platform/core/Object.hpp"

namespace tarvix::bridge {

namespace {

// Tells an object userdata of ours apart from any other userdata of the same size.
constexpr uint32_t object_userdata_magic = 0x786f6274;  // "tbox"

// Registry key of the metatable given to object userdata when no other is registered: it only
// releases the object.
constexpr const char* link_only_metatable = "TarvixObjectLink";

// Kept small: every byte a new userdata takes adds to the collector's work.
struct ObjectUserdata {
    uint32_t magic;        // object_userdata_magic
    int32_t slot;          // index in the weak userdata table; 0 when not recorded
    ObjectId id;           // object cache id
    core::Object* object;  // counted reference to the object; null once the link is cut
};
static_assert(sizeof(ObjectUserdata) == 24);

// Only full userdata have a length (a light one reads as 0), so the size test also tells them apart.
ObjectUserdata* toObjectUserdata(lua_State* L, int index) {
    auto* ud = static_cast<ObjectUserdata*>(lua_touserdata(L, index));
    if (!ud || lua_objlen(L, index) != sizeof(ObjectUserdata)) return nullptr;
    return ud->magic == object_userdata_magic ? ud : nullptr;
}

// Replaces the metatable name on top by the metatable for a new object userdata: the one
// registered under that name, else the reflection fallback's, else the link-only one (made on first
// need).
void replaceNameByObjectMetatable(lua_State* L) {
    lua_rawget(L, LUA_REGISTRYINDEX);
    if (lua_type(L, -1) == LUA_TTABLE) return;
    lua_pop(L, 1);
    lua_getfield(L, LUA_REGISTRYINDEX, "TarvixVarObject");
    if (lua_type(L, -1) == LUA_TTABLE) return;
    lua_pop(L, 1);
    if (luaL_newmetatable(L, link_only_metatable)) {
        lua_pushcfunction(L, &luaS_releaselink);
        lua_setfield(L, -2, "__gc");
    }
}

int absolute(lua_State* L, int index) {
    return index > 0 || index <= LUA_REGISTRYINDEX ? index : lua_gettop(L) + index + 1;
}

// Pushes the raw field `key` of the table at the absolute `table` index.
void rawGetField(lua_State* L, int table, const char* key) {
    lua_pushstring(L, key);
    lua_rawget(L, table);
}

// Pushes the raw "__base" userdata of a script class instance; false with nothing pushed otherwise.
bool pushScriptClassBase(lua_State* L, int index) {
    if (lua_type(L, index) != LUA_TTABLE) return false;
    rawGetField(L, absolute(L, index), "__base");
    if (lua_type(L, -1) == LUA_TUSERDATA) return true;
    lua_pop(L, 1);
    return false;
}

// The object userdata at `index`, or the base userdata of the script class instance there. The
// instance keeps its base alive while it stays on the stack.
ObjectUserdata* objectUserdataOrBase(lua_State* L, int index) {
    if (ObjectUserdata* ud = toObjectUserdata(L, index)) return ud;
    if (!pushScriptClassBase(L, index)) return nullptr;
    ObjectUserdata* base = toObjectUserdata(L, -1);
    lua_pop(L, 1);
    return base;
}

// True when the metatable chain of the value (following raw "__parent") has a raw "__typename"
// equal to `typeName`.
bool metatableChainNames(lua_State* L, int index, const char* typeName) {
    if (!lua_getmetatable(L, index)) return false;
    constexpr int max_depth = 256;  // guards against a "__parent" cycle
    bool match = false;
    for (int depth = 0; !match && depth < max_depth && lua_type(L, -1) == LUA_TTABLE; ++depth) {
        int table = lua_gettop(L);
        rawGetField(L, table, "__typename");
        const char* name = lua_type(L, -1) == LUA_TSTRING ? lua_tostring(L, -1) : nullptr;
        match = name != nullptr && std::strcmp(name, typeName) == 0;
        lua_pop(L, 1);
        rawGetField(L, table, "__parent");
        lua_remove(L, table);
    }
    lua_pop(L, 1);
    return match;
}

// Pushes the raw "__typename" string of a value table's metatable; false with nothing pushed
// otherwise. A table that is its own metatable (a value type's class table) is no value.
bool pushValueTypeName(lua_State* L, int index) {
    index = absolute(L, index);
    if (lua_type(L, index) != LUA_TTABLE || !lua_getmetatable(L, index)) return false;
    if (lua_rawequal(L, -1, index)) {
        lua_pop(L, 1);
        return false;
    }
    rawGetField(L, lua_gettop(L), "__typename");
    lua_remove(L, -2);
    if (lua_type(L, -1) == LUA_TSTRING) return true;
    lua_pop(L, 1);
    return false;
}

// The engine value kinds read from value tables, in the order of TarvixState's metatable references.
enum class ValueKind : size_t { Vector2, Vector3, Vector4, Quaternion, Color };
static_assert(static_cast<size_t>(ValueKind::Color) + 1 == TarvixState::kValueTableKinds);

// Whether the value at the absolute `index` is a value table of the named type (as
// luaS_checkluatype). The metatable it was last seen with is compared first, by identity; a name
// test that succeeds remembers the metatable for the next read.
bool isValueTableOf(lua_State* L, int index, ValueKind kind, const char* typeName) {
    if (lua_type(L, index) != LUA_TTABLE || !lua_getmetatable(L, index)) return false;
    TarvixState* state = TarvixState::get(L);
    TarvixState::SeenMetatable* seen = state ? &state->valueMetatable(static_cast<size_t>(kind)) : nullptr;
    // A table that is its own metatable is a class table, never a value.
    const bool known = seen && seen->table == lua_topointer(L, -1) && seen->table != lua_topointer(L, index);
    if (known || !luaS_checkluatype(L, index, typeName)) {
        lua_pop(L, 1);
        return known;
    }
    if (seen) {
        luaL_unref(L, LUA_REGISTRYINDEX, seen->reference);
        seen->table = lua_topointer(L, -1);
        seen->reference = luaL_ref(L, LUA_REGISTRYINDEX);
    } else {
        lua_pop(L, 1);
    }
    return true;
}

// Reads components 1..N of a value table of the named type; the outputs are written only on success.
template <size_t N>
int checkValueTable(lua_State* L, int index, ValueKind kind, const char* typeName,
                    const std::array<float*, N>& out) {
    index = absolute(L, index);
    if (!isValueTableOf(L, index, kind, typeName)) return 1;
    std::array<float, N> read{};
    for (size_t n = 0; n < N; ++n) {
        lua_rawgeti(L, index, static_cast<int>(n + 1));
        const bool number = lua_type(L, -1) == LUA_TNUMBER;
        read[n] = static_cast<float>(lua_tonumber(L, -1));
        lua_pop(L, 1);
        if (!number) return 1;
    }
    for (size_t n = 0; n < N; ++n) *out[n] = read[n];
    return 0;
}

// Pushes the global name of a value kind's instance metatable, interned once per state.
void pushInstanceKey(lua_State* L, ValueKind kind, const char* instanceGlobal) {
    TarvixState* state = TarvixState::get(L);
    if (!state) return lua_pushstring(L, instanceGlobal);
    int& reference = state->valueInstanceKey(static_cast<size_t>(kind));
    if (reference == LUA_NOREF) {
        lua_pushstring(L, instanceGlobal);
        reference = luaL_ref(L, LUA_REGISTRYINDEX);
    }
    lua_rawgeti(L, LUA_REGISTRYINDEX, reference);
}

void pushValueTable(lua_State* L, ValueKind kind, const char* instanceGlobal,
                    std::initializer_list<float> components) {
    lua_createtable(L, static_cast<int>(components.size()), 0);
    int n = 0;
    for (float component : components) {
        lua_pushnumber(L, component);
        lua_rawseti(L, -2, ++n);
    }
    pushInstanceKey(L, kind, instanceGlobal);
    lua_rawget(L, LUA_GLOBALSINDEX);
    if (lua_type(L, -1) == LUA_TTABLE)
        lua_setmetatable(L, -2);
    else
        lua_pop(L, 1);
}

}  // namespace

namespace {

// luaS_pushobject with the metatable name on top of the stack, which it takes.
void pushObjectNamedOnTop(lua_State* L, ObjectId id, core::Object* object, int32_t slot, int cacheRef) {
    if (slot < 0) slot = 0;
    replaceNameByObjectMetatable(L);
    auto* ud = static_cast<ObjectUserdata*>(lua_newuserdata(L, sizeof(ObjectUserdata)));
    // Nothing can fail from here until the metatable, whose "__gc" releases the reference, is set.
    *ud = ObjectUserdata{object_userdata_magic, slot, id, object};
    if (object) object->AddRef();
    lua_insert(L, -2);
    lua_setmetatable(L, -2);
    if (slot == 0) return;
    lua_rawgeti(L, LUA_REGISTRYINDEX, cacheRef);
    lua_pushvalue(L, -2);
    lua_rawseti(L, -2, slot);
    lua_pop(L, 1);
}

}  // namespace

void luaS_pushobject(lua_State* L, ObjectId id, core::Object* object, const char* metatableName, int32_t slot,
                     int cacheRef) {
    lua_pushstring(L, metatableName);
    pushObjectNamedOnTop(L, id, object, slot, cacheRef);
}

void luaS_pushobjectbyref(lua_State* L, ObjectId id, core::Object* object, int metatableNameRef, int32_t slot,
                          int cacheRef) {
    lua_rawgeti(L, LUA_REGISTRYINDEX, metatableNameRef);
    pushObjectNamedOnTop(L, id, object, slot, cacheRef);
}

int luaS_refname(lua_State* L, const char* name) {
    lua_pushstring(L, name);
    return luaL_ref(L, LUA_REGISTRYINDEX);
}

int luaS_releaselink(lua_State* L) {
    int32_t slot = 0;
    if (core::Object* object = luaS_unlinkobject(L, 1, &slot)) object->Release();
    return 0;
}

void luaS_setlinkfinalizer(lua_State* L, lua_CFunction gc) {
    luaL_newmetatable(L, link_only_metatable);
    lua_pushcfunction(L, gc);
    lua_setfield(L, -2, "__gc");
    lua_pop(L, 1);
}

int luaS_getcacheud(lua_State* L, const core::Object* object, int32_t slot, int cacheRef) {
    lua_rawgeti(L, LUA_REGISTRYINDEX, cacheRef);
    lua_rawgeti(L, -1, slot);
    // An entry whose userdata was unlinked (or relinked) since stands for nothing.
    const ObjectUserdata* ud = toObjectUserdata(L, -1);
    if (ud && ud->object == object) {
        lua_remove(L, -2);
        return 1;
    }
    lua_pop(L, 2);
    return 0;
}

ObjectId luaS_rawnetobj(lua_State* L, int index) {
    const ObjectUserdata* ud = objectUserdataOrBase(L, index);
    return ud ? ud->id : -1;
}

core::Object* luaS_rawobject(lua_State* L, int index) {
    const ObjectUserdata* ud = objectUserdataOrBase(L, index);
    return ud ? ud->object : nullptr;
}

bool luaS_relinkobject(lua_State* L, int index, core::Object* object) {
    ObjectUserdata* ud = toObjectUserdata(L, index);
    if (!ud || !ud->object) return false;
    if (object) object->AddRef();
    std::exchange(ud->object, object)->Release();
    return true;
}

core::Object* luaS_unlinkobject(lua_State* L, int index, int32_t* slot) {
    ObjectUserdata* ud = objectUserdataOrBase(L, index);
    *slot = ud ? ud->slot : 0;
    return ud ? std::exchange(ud->object, nullptr) : nullptr;
}

int luaS_subclassof(lua_State* L, int index, const char* typeName) {
    if (!pushScriptClassBase(L, index)) return 0;
    bool match = typeName == nullptr || metatableChainNames(L, -1, typeName);
    lua_pop(L, 1);
    return match ? 1 : 0;
}

int luaS_checkluatype(lua_State* L, int index, const char* typeName) {
    if (!pushValueTypeName(L, index)) return 0;
    bool match = typeName == nullptr || std::strcmp(lua_tostring(L, -1), typeName) == 0;
    lua_pop(L, 1);
    return match ? 1 : 0;
}

int luaS_checkVector2(lua_State* L, int index, float* x, float* y) {
    return checkValueTable(L, index, ValueKind::Vector2, "Vector2", std::array{x, y});
}

int luaS_checkVector3(lua_State* L, int index, float* x, float* y, float* z) {
    return checkValueTable(L, index, ValueKind::Vector3, "Vector3", std::array{x, y, z});
}

int luaS_checkVector4(lua_State* L, int index, float* x, float* y, float* z, float* w) {
    return checkValueTable(L, index, ValueKind::Vector4, "Vector4", std::array{x, y, z, w});
}

int luaS_checkQuaternion(lua_State* L, int index, float* x, float* y, float* z, float* w) {
    return checkValueTable(L, index, ValueKind::Quaternion, "Quaternion", std::array{x, y, z, w});
}

int luaS_checkColor(lua_State* L, int index, float* r, float* g, float* b, float* a) {
    return checkValueTable(L, index, ValueKind::Color, "Color", std::array{r, g, b, a});
}

void luaS_pushVector2(lua_State* L, float x, float y) {
    pushValueTable(L, ValueKind::Vector2, "Engine.Vector2.Instance", {x, y});
}

void luaS_pushVector3(lua_State* L, float x, float y, float z) {
    pushValueTable(L, ValueKind::Vector3, "Engine.Vector3.Instance", {x, y, z});
}

void luaS_pushVector4(lua_State* L, float x, float y, float z, float w) {
    pushValueTable(L, ValueKind::Vector4, "Engine.Vector4.Instance", {x, y, z, w});
}

void luaS_pushQuaternion(lua_State* L, float x, float y, float z, float w) {
    pushValueTable(L, ValueKind::Quaternion, "Engine.Quaternion.Instance", {x, y, z, w});
}

void luaS_pushColor(lua_State* L, float r, float g, float b, float a) {
    pushValueTable(L, ValueKind::Color, "Engine.Color.Instance", {r, g, b, a});
}

void luaS_setDataVec(lua_State* L, int index, float x, float y, float z, float w) {
    if (lua_type(L, index) != LUA_TTABLE) return;
    index = absolute(L, index);
    int n = 0;
    for (float component : {x, y, z, w}) {
        ++n;
        if (std::isnan(component)) continue;
        lua_pushnumber(L, component);
        lua_rawseti(L, index, n);
    }
}

size_t luaS_objlen(lua_State* L, int index) { return lua_objlen(L, index); }

const char* luaS_tolstring32(lua_State* L, int index, int32_t* length) {
    size_t size = 0;
    const char* bytes = lua_type(L, index) == LUA_TSTRING || lua_type(L, index) == LUA_TNUMBER
                            ? lua_tolstring(L, index, &size)
                            : nullptr;
    *length = static_cast<int32_t>(size);
    return bytes;
}

void luaS_pushlstring(lua_State* L, const char* bytes, int32_t length) {
    lua_pushlstring(L, length > 0 ? bytes : "", length > 0 ? static_cast<size_t>(length) : 0);
}

int luaLS_loadbuffer(lua_State* L, const char* bytes, size_t size, const char* chunkName) {
    return luaL_loadbuffer(L, bytes, size, chunkName);
}

}  // namespace tarvix::bridge
