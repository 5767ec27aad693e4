// ObjectCache: per-state two-way map between framework objects and the ids their userdata carry.
#pragma once

#include <lua.hpp>

#include <cstddef>
#include <string>
#include <string_view>
#include <unordered_map>

#include "bridge/state/NativeEntries.hpp"
#include "platform/core/Object.hpp"
#include "platform/core/Type.hpp"

namespace tarvix::core {
class ArrayBase;
}

namespace tarvix::bridge {

// Owned by TarvixState (made right after the native state and the check closure exist, destroyed
// after the native state is closed). Scripts hold only ids; the cache holds the objects, so an
// object lives while a userdata carrying one of its ids does. A live reference object always
// reaches scripts as the same userdata; every push of a value record makes a new one. Ids count up
// from 1, are 64-bit and never reused. Owner thread only.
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
    // Pushes an array's userdata with the metatable "TarvixArray".
    void push(lua_State* L, core::ArrayBase* a);
    // Pushes under the metatable of `type`; an object scripts already hold keeps its userdata.
    void pushInterface(lua_State* L, core::Object* o, const core::Type& type);

    // The id step of every push: -1 when the answer is already on the stack (nil for null, or the
    // userdata still cached for a live reference object); otherwise a new id.
    ObjectId allocID(lua_State* L, core::Object* o);
    // A new id for `o`; reference objects are also mapped back to it.
    ObjectId add(core::Object* o);

    // The object behind the value at stack index `p`, or null.
    core::Object* get(lua_State* L, int p) const;
    // The object under an id, or null.
    core::Object* get(ObjectId id) const;
    // Replaces the object behind the userdata at `p` (same id); nothing when it carries no id.
    void setBack(lua_State* L, int p, core::Object* o);

    // Releases an id (the "__gc" of object userdata).
    void gc(ObjectId id);
    // Releases the id behind the userdata at `p`; the userdata then stands for nothing.
    void destoryObject(lua_State* L, int p);
    // Forgets an object by identity.
    void gc(core::Object* o);

    // True for objects of reference types (not boxed value records).
    static bool isGcObject(const core::Object* o);
    bool isObjInLua(const core::Object* o) const;
    // Number of mapped reference objects.
    size_t size() const { return m_objMap.size(); }

    // The unique name of an object's (or a type's) run-time type: the metatable key of its userdata.
    static const std::string& getAQName(const core::Object& o);
    static const std::string& getAQName(const core::Type& t) { return t.UniqueName(); }
    // A type by full name, else the first registered type whose short name matches; null when none.
    static const core::Type* getTypeInGlobal(std::string_view name);

private:
    // Id → object: the owning references of everything scripts can reach. Despite the name no
    // freed ids are kept: ids come from the counter only.
    class FreeList {
    public:
        ObjectId add(core::Object* o);
        void del(ObjectId id) { m_objects.erase(id); }
        core::Object* get(ObjectId id) const;
        void set(ObjectId id, core::Object* o) { m_objects[id] = o; }

    private:
        std::unordered_map<ObjectId, core::Ref<core::Object>> m_objects;  // live ids
        ObjectId m_id = 1;                                                  // next id to hand out
    };

    void pushNew(lua_State* L, ObjectId id, const std::string& metatableName, bool gco);

    FreeList m_cache;                                            // id → object
    std::unordered_map<const core::Object*, ObjectId> m_objMap;  // reference object → its newest id
    int m_udCacheRef = LUA_NOREF;                                // weak table id → userdata
};

}  // namespace tarvix::bridge
