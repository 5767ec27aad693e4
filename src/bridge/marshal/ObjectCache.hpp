// ObjectCache: per-state link between framework objects and the userdata that stand for them.
#pragma once

#include <cstddef>
#include <lua.hpp>
#include <string>
#include <string_view>
#include <vector>

#include "bridge/marshal/ObjectSlots.hpp"
#include "bridge/state/NativeEntries.hpp"
#include "platform/core/Object.hpp"
#include "platform/core/Type.hpp"

namespace tarvix::core {
class ArrayBase;
}

namespace tarvix::bridge {

// Owned by TarvixState (made right after the native state and the check closure exist, destroyed
// after the native state is closed). Scripts hold userdata that each carry an id and a counted
// reference to their object, so an object lives while a userdata linked to it does, and reading a
// userdata's object needs no lookup. A live reference object always reaches scripts as the same
// userdata: each reference object is mapped to a slot of the weak userdata table, which holds its
// userdata. Slots are reused, so the table stays a small array and the map is a flat table: a new
// object costs no allocation of the cache's own once it is warm. Every push of a value record
// makes a new userdata. Ids count up from 1, are 64-bit and never reused. Owner thread only.
class ObjectCache {
public:
    // Creates the weak-valued userdata table in the state `L`.
    explicit ObjectCache(lua_State* L);
    ~ObjectCache();
    ObjectCache(const ObjectCache&) = delete;
    ObjectCache& operator=(const ObjectCache&) = delete;

    // The cache of the state owning `L` (script threads included), or null.
    static ObjectCache* get(lua_State* L);

    // Pushes the userdata of `o`, or nil for null.
    void push(lua_State* L, core::Object* o);
    // The same for an object the caller holds by a counted reference: when that is its only one, no
    // userdata is linked to it (each linked userdata holds one), so the object needs no lookup.
    void pushHeld(lua_State* L, core::Object* o);
    // Pushes an array's userdata with the metatable "TarvixArray".
    void push(lua_State* L, core::ArrayBase* a);
    // Pushes under the metatable of `type`; an object scripts already hold keeps its userdata.
    void pushInterface(lua_State* L, core::Object* o, const core::Type& type);

    // The id step of every push: -1 when the answer is already on the stack (nil for null, or the
    // userdata still cached for a live reference object); otherwise a new id.
    ObjectId allocID(lua_State* L, core::Object* o);

    // The object behind the value at stack index `p`, or null.
    static core::Object* get(lua_State* L, int p) { return luaS_rawobject(L, p); }
    // Replaces the object behind the userdata at `p` (same id); nothing when it is linked to none.
    static void setBack(lua_State* L, int p, core::Object* o) { luaS_relinkobject(L, p, o); }

    // Cuts the link of the userdata at `p` (its "__gc", Unlink): the object is let go, the userdata
    // then stands for nothing.
    void destoryObject(lua_State* L, int p);
    // Cuts the link of the userdata that scripts hold for `o`, if any.
    void gc(lua_State* L, core::Object* o);

    // True for objects of reference types (not boxed value records).
    static bool isGcObject(const core::Object* o);
    // Whether scripts hold a userdata linked to `o` that a push would give again.
    bool isObjInLua(lua_State* L, const core::Object* o) const;
    // Number of reference objects mapped to their userdata.
    size_t size() const { return m_slotOf.size(); }
    // Registry reference of the weak userdata table.
    int udCacheRef() const { return m_udCacheRef; }

    // The unique name of an object's (or a type's) run-time type: the metatable key of its userdata.
    static const std::string& getAQName(const core::Object& o);
    static const std::string& getAQName(const core::Type& t) { return t.UniqueName(); }
    // A type by full name, else the first registered type whose short name matches; null when none.
    static const core::Type* getTypeInGlobal(std::string_view name);

private:
    // A new userdata for `o` under its own type's metatable.
    void pushNewOfType(lua_State* L, core::Object* o);
    // `metatableName` lives as long as the cache (a type's unique name or a constant).
    void pushNew(lua_State* L, core::Object* o, const std::string& metatableName, bool gco);
    // Registry reference of the interned string of a metatable name, made on its first push.
    int nameRef(lua_State* L, const std::string& metatableName);
    // Frees the slot of an unlinked userdata and forgets its object's mapping when it is this slot.
    void forget(const core::Object* o, int32_t slot);

    ObjectId m_nextId = 1;             // next id to hand out
    ObjectSlots m_slotOf;              // reference object → slot of its userdata
    std::vector<int32_t> m_freeSlots;  // slots free for reuse
    SlotMap<std::string> m_nameRefOf;  // metatable name → registry reference of its interned string
    int32_t m_slotCount = 0;           // slots handed out so far
    int m_udCacheRef = LUA_NOREF;      // weak table slot → userdata
};

}  // namespace tarvix::bridge
