// ObjectCache: ids, the weak userdata table and the release of ids collected by the VM.
#include "bridge/marshal/ObjectCache.hpp"

#include <string>

#include "bridge/state/BridgeCheck.hpp"
#include "bridge/state/TarvixState.hpp"
#include "platform/core/Array.hpp"

namespace tarvix::bridge {

namespace {

const std::string kArrayMetatable = "TarvixArray";

}  // namespace

ObjectId ObjectCache::FreeList::add(core::Object* o) {
    const ObjectId id = m_id++;
    m_objects.emplace(id, core::Ref<core::Object>(o));
    return id;
}

core::Object* ObjectCache::FreeList::get(ObjectId id) const {
    auto it = m_objects.find(id);
    return it == m_objects.end() ? nullptr : it->second.get();
}

ObjectCache::ObjectCache(lua_State* L) {
    lua_newtable(L);
    lua_newtable(L);
    lua_pushliteral(L, "v");
    lua_setfield(L, -2, "__mode");
    lua_setmetatable(L, -2);
    m_udCacheRef = luaL_ref(L, LUA_REGISTRYINDEX);
}

// The VM is closed (or closing) by now: only the framework side is let go.
ObjectCache::~ObjectCache() = default;

ObjectCache* ObjectCache::get(lua_State* L) {
    TarvixState* state = TarvixState::get(L);
    TARVIX_BRIDGE_CHECK(!state || state->isMainThread(), "only the owner thread reaches a state's objects");
    return state ? state->objectCache() : nullptr;
}

void ObjectCache::push(lua_State* L, core::Object* o) {
    const ObjectId id = allocID(L, o);
    if (id < 0) return;
    pushNew(L, id, getAQName(*o), isGcObject(o));
}

void ObjectCache::push(lua_State* L, core::ArrayBase* a) {
    const ObjectId id = allocID(L, a);
    if (id < 0) return;
    pushNew(L, id, kArrayMetatable, true);
}

void ObjectCache::pushInterface(lua_State* L, core::Object* o, const core::Type& type) {
    const ObjectId id = allocID(L, o);
    if (id < 0) return;
    pushNew(L, id, getAQName(type), true);
}

void ObjectCache::pushNew(lua_State* L, ObjectId id, const std::string& metatableName, bool gco) {
    luaS_pushobject(L, id, metatableName.c_str(), gco, m_udCacheRef);
}

ObjectId ObjectCache::allocID(lua_State* L, core::Object* o) {
    if (!o) {
        lua_pushnil(L);
        return -1;
    }
    if (isGcObject(o)) {
        auto it = m_objMap.find(o);
        if (it != m_objMap.end() && luaS_getcacheud(L, it->second, m_udCacheRef) == 1) return -1;
    }
    return add(o);
}

ObjectId ObjectCache::add(core::Object* o) {
    const ObjectId id = m_cache.add(o);
    if (isGcObject(o)) m_objMap[o] = id;
    return id;
}

core::Object* ObjectCache::get(lua_State* L, int p) const {
    const ObjectId id = luaS_rawnetobj(L, p);
    return id < 0 ? nullptr : m_cache.get(id);
}

core::Object* ObjectCache::get(ObjectId id) const { return m_cache.get(id); }

void ObjectCache::setBack(lua_State* L, int p, core::Object* o) {
    const ObjectId id = luaS_rawnetobj(L, p);
    if (id > 0 && m_cache.get(id)) m_cache.set(id, o);
}

void ObjectCache::gc(ObjectId id) {
    core::Object* o = m_cache.get(id);
    if (!o) return;
    auto it = m_objMap.find(o);
    if (it != m_objMap.end() && it->second == id) m_objMap.erase(it);
    m_cache.del(id);
}

void ObjectCache::destoryObject(lua_State* L, int p) {
    const ObjectId id = luaS_rawnetobj(L, p);
    if (id > 0) gc(id);
}

void ObjectCache::gc(core::Object* o) {
    auto it = m_objMap.find(o);
    if (it == m_objMap.end()) return;
    const ObjectId id = it->second;
    m_objMap.erase(it);
    m_cache.del(id);
}

bool ObjectCache::isGcObject(const core::Object* o) { return !o->GetType().IsValueKind(); }

bool ObjectCache::isObjInLua(const core::Object* o) const { return m_objMap.count(o) != 0; }

const std::string& ObjectCache::getAQName(const core::Object& o) { return o.GetType().UniqueName(); }

const core::Type* ObjectCache::getTypeInGlobal(std::string_view name) {
    const core::TypeRegistry& registry = core::TypeRegistry::Instance();
    if (const core::Type* type = registry.FindByFullName(name)) return type;
    return registry.FindByName(name);
}

}  // namespace tarvix::bridge
