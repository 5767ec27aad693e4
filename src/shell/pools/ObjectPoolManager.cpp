// ObjectPoolManager: the pool root and the named pools.
#include "shell/pools/ObjectPoolManager.hpp"

#include "bridge/state/TarvixSvrComponent.hpp"
#include "platform/engine/EngineLog.hpp"

namespace tarvix::shell {

TARVIX_DEFINE_TYPE(ObjectPoolManager, "ObjectPoolManager", Manager)

engine::Transform* ObjectPoolManager::PoolRootObject() {
    // The root is made on first use and again if it was destroyed. Pools created earlier keep
    // their weak reference to the old root, so they park without a parent from then on.
    core::Ref<engine::Transform> root = m_PoolRootObject.Lock();
    if (engine::EngineObject::IsAlive(root.get())) return root.get();
    auto object = core::MakeRef<engine::GameObject>("ObjectPool");
    engine::Transform* transform = object->GetTransform();
    transform->SetParent(GetTransform(), false);
    transform->SetLocalScale({1, 1, 1});
    transform->SetLocalPosition({0, 0, 0});
    m_PoolRootObject = core::WeakRef<engine::Transform>(transform);
    return transform;
}

GameObjectPool* ObjectPoolManager::CreatePool(const std::string& poolName, int32_t initSize, int32_t maxSize,
                                              engine::GameObject* prefab) {
    // A dead template makes the constructor throw before the map is touched, so an existing pool
    // of this name stays in place.
    auto pool = core::MakeRef<GameObjectPool>(poolName, prefab, initSize, maxSize, PoolRootObject());
    // A repeated name replaces the earlier pool and drops the map's reference to it, so do not
    // keep a pool pointer across a second CreatePool with its name. The map owns the pool returned
    // here.
    m_GameObjectPools.insert_or_assign(poolName, pool);
    return pool.get();
}

GameObjectPool* ObjectPoolManager::GetPool(const std::string& poolName) const {
    auto found = m_GameObjectPools.find(poolName);
    return found == m_GameObjectPools.end() ? nullptr : found->second.get();
}

engine::GameObject* ObjectPoolManager::Get(const std::string& poolName) {
    GameObjectPool* pool = GetPool(poolName);
    if (!pool) {
        engine::EngineLog::LogError("Invalid pool name specified: " + poolName);
        return nullptr;
    }
    engine::GameObject* object = pool->NextAvailableObject();
    // NextAvailableObject has already logged its own warning, so an exhausted pool leaves two
    // lines in the log.
    if (!object)
        engine::EngineLog::LogWarning("No object available in pool. Consider setting fixedSize to false.: " +
                                      poolName);
    return object;
}

void ObjectPoolManager::Release(const std::string& poolName, engine::GameObject* go) {
    // Comes before the lookup, so it applies even when the pool name is unknown.
    bridge::TarvixSvrComponent::refuseOnProxy(go);
    GameObjectPool* pool = GetPool(poolName);
    if (!pool) {
        engine::EngineLog::LogWarning("No pool available with name: " + poolName);
        return;
    }
    // CreatePool uses one string as both map key and pool name, so the pool's own name check
    // passes here; its mismatch error concerns direct calls.
    pool->ReturnObjectToPool(poolName, go);
}

}  // namespace tarvix::shell
