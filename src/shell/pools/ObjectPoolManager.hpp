// ObjectPoolManager: the named pools of scene objects that scripts create and use, and typed pools
// of plain objects.
#pragma once

#include <map>
#include <string>

#include "shell/facade/Manager.hpp"
#include "shell/pools/GameObjectPool.hpp"
#include "shell/pools/ObjectPool.hpp"

namespace tarvix::shell {

// Main thread only.
class ObjectPoolManager final : public Manager {
    TARVIX_OBJECT(ObjectPoolManager)

public:
    using core::Object::Release;  // the reference count, beside the pool's own Release

    // The child "ObjectPool" of the manager's object (made on first use): parent of every instance.
    engine::Transform* PoolRootObject();

    // A pool of `initSize` clones of `prefab` under the root, replacing any pool of that name.
    GameObjectPool* CreatePool(const std::string& poolName, int32_t initSize, int32_t maxSize,
                               engine::GameObject* prefab);
    GameObjectPool* GetPool(const std::string& poolName) const;
    // An activated instance; null with an error for an unknown name, with a warning when empty.
    engine::GameObject* Get(const std::string& poolName);
    // Parks `go` in that pool; a warning for an unknown name. The bridge's proxy object is refused
    // (InvalidOperation): parked, it would stop every script timer.
    void Release(const std::string& poolName, engine::GameObject* go);

    // Pools of plain T objects, one per type, under the type's full name.
    template <class T>
    ObjectPool<T>* CreatePool(typename ObjectPool<T>::Action actionOnGet,
                              typename ObjectPool<T>::Action actionOnRelease) {
        auto pool = core::MakeRef<ObjectPool<T>>(std::move(actionOnGet), std::move(actionOnRelease));
        m_ObjectPools.insert_or_assign(T::StaticType().FullName(), pool);
        return pool.get();
    }
    template <class T>
    ObjectPool<T>* GetPool() const {
        auto found = m_ObjectPools.find(T::StaticType().FullName());
        return found == m_ObjectPools.end() ? nullptr : static_cast<ObjectPool<T>*>(found->second.get());
    }
    template <class T>
    core::Ref<T> Get() {
        ObjectPool<T>* pool = GetPool<T>();
        return pool ? pool->Get() : nullptr;
    }
    template <class T>
    void Release(core::Ref<T> obj) {
        if (ObjectPool<T>* pool = GetPool<T>()) pool->Release(std::move(obj));
    }

private:
    core::WeakRef<engine::Transform> m_PoolRootObject;                   // made on first use
    std::map<std::string, core::Ref<core::Object>> m_ObjectPools;        // typed pools by type name
    std::map<std::string, core::Ref<GameObjectPool>> m_GameObjectPools;  // named pools
};

}  // namespace tarvix::shell
