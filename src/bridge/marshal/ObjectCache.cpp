// ObjectCache: ids, the weak userdata table that keeps one userdata per live object, and unlinking.
#include "bridge/marshal/ObjectCache.hpp"

#include <string>

#include "bridge/marshal/TarvixObject.hpp"
#include "bridge/state/BridgeCheck.hpp"
#include "bridge/state/TarvixState.hpp"
#include "platform/core/Array.hpp"

namespace tarvix::bridge {

namespace {

const std::string kArrayMetatable = "TarvixArray";

}  // namespace

ObjectCache::ObjectCache(lua_State* L) {
    lua_newtable(L);
    lua_newtable(L);
    lua_pushliteral(L, "v");
    lua_setfield(L, -2, "__mode");
    lua_setmetatable(L, -2);
    m_udCacheRef = luaL_ref(L, LUA_REGISTRYINDEX);
    luaS_setlinkfinalizer(L, &TarvixObject::luaGC);
}

// The VM is closed by now, and its finalizers have cut every userdata's link.
ObjectCache::~ObjectCache() = default;

ObjectCache* ObjectCache::get(lua_State* L) {
    TarvixState* state = TarvixState::get(L);
    TARVIX_BRIDGE_CHECK(!state || state->isMainThread(), "only the owner thread reaches a state's objects");
    return state ? state->objectCache() : nullptr;
}

void ObjectCache::push(lua_State* L, core::Object* o) {
    if (allocID(L, o) < 0) return;
    pushNewOfType(L, o);
}

void ObjectCache::pushHeld(lua_State* L, core::Object* o) {
    if (!o || o->RefCount() != 1) return push(L, o);
    pushNewOfType(L, o);
}

void ObjectCache::push(lua_State* L, core::ArrayBase* a) {
    if (allocID(L, a) < 0) return;
    pushNew(L, a, kArrayMetatable, true);
}

void ObjectCache::pushInterface(lua_State* L, core::Object* o, const core::Type& type) {
    if (allocID(L, o) < 0) return;
    pushNew(L, o, getAQName(type), true);
}

void ObjectCache::pushNewOfType(lua_State* L, core::Object* o) {
    const core::Type& type = o->GetType();
    pushNew(L, o, type.UniqueName(), !type.IsValueKind());
}

void ObjectCache::pushNew(lua_State* L, core::Object* o, const std::string& metatableName, bool gco) {
    int32_t slot = 0;
    if (gco) {
        if (m_freeSlots.empty()) {
            slot = ++m_slotCount;
        } else {
            slot = m_freeSlots.back();
            m_freeSlots.pop_back();
        }
        m_slotOf.set(o, slot);
    }
    luaS_pushobjectbyref(L, m_nextId++, o, nameRef(L, metatableName), slot, m_udCacheRef);
}

int ObjectCache::nameRef(lua_State* L, const std::string& metatableName) {
    int reference = m_nameRefOf.find(&metatableName);
    if (reference == 0) {
        reference = luaS_refname(L, metatableName.c_str());
        m_nameRefOf.set(&metatableName, reference);
    }
    return reference;
}

ObjectId ObjectCache::allocID(lua_State* L, core::Object* o) {
    if (!o) {
        lua_pushnil(L);
        return -1;
    }
    if (isGcObject(o)) {
        const int32_t slot = m_slotOf.find(o);
        if (slot > 0 && luaS_getcacheud(L, o, slot, m_udCacheRef) == 1) return -1;
    }
    return m_nextId;
}

void ObjectCache::destoryObject(lua_State* L, int p) {
    int32_t slot = 0;
    core::Object* object = luaS_unlinkobject(L, p, &slot);
    if (!object) return;
    forget(object, slot);
    object->Release();
}

// The slot's entry in the weak table may still name the unlinked userdata (after Unlink) until the
// slot is reused: lookups only take a userdata still linked to the object they look for.
void ObjectCache::forget(const core::Object* o, int32_t slot) {
    if (slot <= 0) return;
    // A mapping to a newer userdata (made while this one waited for its finalizer) stays.
    if (m_slotOf.find(o) == slot) m_slotOf.erase(o);
    m_freeSlots.push_back(slot);
}

void ObjectCache::gc(lua_State* L, core::Object* o) {
    const int32_t slot = o ? m_slotOf.find(o) : 0;
    if (slot <= 0 || luaS_getcacheud(L, o, slot, m_udCacheRef) != 1) return;
    destoryObject(L, -1);
    lua_pop(L, 1);
}

bool ObjectCache::isGcObject(const core::Object* o) { return !o->GetType().IsValueKind(); }

bool ObjectCache::isObjInLua(lua_State* L, const core::Object* o) const {
    const int32_t slot = o ? m_slotOf.find(o) : 0;
    if (slot <= 0 || luaS_getcacheud(L, o, slot, m_udCacheRef) != 1) return false;
    lua_pop(L, 1);
    return true;
}

const std::string& ObjectCache::getAQName(const core::Object& o) { return o.GetType().UniqueName(); }

const core::Type* ObjectCache::getTypeInGlobal(std::string_view name) {
    const core::TypeRegistry& registry = core::TypeRegistry::Instance();
    if (const core::Type* type = registry.FindByFullName(name)) return type;
    return registry.FindByName(name);
}

}  // namespace tarvix::bridge
