// Native bridge entries: object userdata, value tables and string helpers over the C API.
#pragma once

#include <cstddef>
#include <cstdint>
#include <lua.hpp>

namespace tarvix::core {
class Object;
}

namespace tarvix::bridge {

// An object userdata carries the id of its object in the state's object cache and a counted
// reference to the object itself, so that reading it needs no lookup. The reference is dropped
// when the link is cut (collection, Unlink); the id stays. Ids are 64-bit and never reused; -1
// means "no object".
using ObjectId = int64_t;

// Pushes a new userdata carrying `id` and a reference to `object` (may be null), with the
// metatable registered under `metatableName` (or "TarvixVarObject" when none is registered under
// that name; or, when neither exists, one that only releases the reference). With a `slot` above
// 0, also records it at that index of the weak userdata table held at registry reference
// `cacheRef`.
void luaS_pushobject(lua_State* L, ObjectId id, core::Object* object, const char* metatableName, int32_t slot,
                     int cacheRef);
// luaS_pushobject with the metatable name held as an interned string at registry reference
// `metatableNameRef` (see luaS_refname), which spares hashing the name on every push.
void luaS_pushobjectbyref(lua_State* L, ObjectId id, core::Object* object, int metatableNameRef, int32_t slot,
                          int cacheRef);
// A registry reference to the string `name`.
int luaS_refname(lua_State* L, const char* name);
// The "__gc" of the metatable that only releases the reference: cuts the link of the userdata at
// position 1 and releases its object; answers no values.
int luaS_releaselink(lua_State* L);
// Makes `gc` the "__gc" of the metatable that only releases the reference (a cache that records
// slots gives its own finalizer, which also gives the slot back).
void luaS_setlinkfinalizer(lua_State* L, lua_CFunction gc);
// 1 with the userdata recorded at `slot` pushed when it is still linked to `object`; 0 with the
// stack unchanged.
int luaS_getcacheud(lua_State* L, const core::Object* object, int32_t slot, int cacheRef);
// The id carried by an object userdata at `index`, or by the base object (raw "__base") of a
// script class instance; -1 for any other value.
ObjectId luaS_rawnetobj(lua_State* L, int index);
// The object linked to the object userdata at `index` (or to the base object of a script class
// instance); null for any other value and once the link is cut.
core::Object* luaS_rawobject(lua_State* L, int index);
// Replaces the object linked to the object userdata at `index`; false (nothing done) when the value
// is no object userdata or its link is cut.
bool luaS_relinkobject(lua_State* L, int index, core::Object* object);
// Cuts the link of the object userdata at `index` (or of the base object of a script class
// instance): the object it was linked to, whose counted reference passes to the caller, and the slot
// it was recorded at (0 for none); null when there was nothing to cut.
core::Object* luaS_unlinkobject(lua_State* L, int index, int32_t* slot);
// 1 when the value is a script class instance whose base object's class chain names
// `typeName` (null: any script class instance); else 0.
int luaS_subclassof(lua_State* L, int index, const char* typeName);
// 1 when the value is a value table whose metatable's raw "__typename" equals `typeName`
// (null: any value table); else 0.
int luaS_checkluatype(lua_State* L, int index, const char* typeName);

// 0 with the components in array order when the value is a value table of that type;
// non-zero (and the outputs untouched) otherwise.
int luaS_checkVector2(lua_State* L, int index, float* x, float* y);
int luaS_checkVector3(lua_State* L, int index, float* x, float* y, float* z);
int luaS_checkVector4(lua_State* L, int index, float* x, float* y, float* z, float* w);
int luaS_checkQuaternion(lua_State* L, int index, float* x, float* y, float* z, float* w);
int luaS_checkColor(lua_State* L, int index, float* r, float* g, float* b, float* a);

// Push a value table {c1..cn} with the instance metatable of the type, published by the value-type
// script as the global "Engine.<Type>.Instance" (no metatable while none is published).
void luaS_pushVector2(lua_State* L, float x, float y);
void luaS_pushVector3(lua_State* L, float x, float y, float z);
void luaS_pushVector4(lua_State* L, float x, float y, float z, float w);
void luaS_pushQuaternion(lua_State* L, float x, float y, float z, float w);
void luaS_pushColor(lua_State* L, float r, float g, float b, float a);

// Overwrites the components of the value table at `index` in place; a NaN component marks one the
// value does not have and is not written.
void luaS_setDataVec(lua_State* L, int index, float x, float y, float z, float w);

// Raw length.
size_t luaS_objlen(lua_State* L, int index);
// Bytes of a string (numbers converted in place) and their count; null for other values.
const char* luaS_tolstring32(lua_State* L, int index, int32_t* length);
void luaS_pushlstring(lua_State* L, const char* bytes, int32_t length);
// 0 with the compiled chunk pushed, or non-zero with the message.
int luaLS_loadbuffer(lua_State* L, const char* bytes, size_t size, const char* chunkName);

}  // namespace tarvix::bridge
