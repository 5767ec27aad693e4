// GameObjectPool: a named pool of inactive clones of one template object, filled once.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "platform/engine/GameObject.hpp"
#include "platform/engine/Transform.hpp"

namespace tarvix::shell {

// Main thread only. Idle objects are inactive and parked under the pool root; the pool never
// creates objects after construction.
class GameObjectPool final : public core::Object {
    TARVIX_OBJECT(GameObjectPool)

public:
    GameObjectPool(std::string poolName, engine::GameObject* poolObjectPrefab, int32_t initCount,
                   int32_t maxSize, engine::Transform* pool);

    core::Ref<engine::GameObject> NewObjectInstance() const;
    // Deactivates `go`, stacks it and parents it under the root, keeping its local placement.
    void AddObjectToPool(engine::GameObject* go);
    // The object parked last, activated; null (with a warning) when none is left.
    engine::GameObject* NextAvailableObject();
    // Parks `po` when `pool` is this pool's exact name; otherwise logs an error and leaves it.
    void ReturnObjectToPool(const std::string& pool, engine::GameObject* po);

    const std::string& PoolName() const { return poolName; }
    int32_t AvailableCount() const { return static_cast<int32_t>(availableObjStack.size()); }

private:
    int32_t maxSize;                                               // recorded, unread
    int32_t poolSize;                                              // recorded, unread
    std::string poolName;                                          // the pool's name
    core::WeakRef<engine::Transform> poolRoot;                     // where idle objects are parked
    core::Ref<engine::GameObject> poolObjectPrefab;                // the template
    std::vector<core::Ref<engine::GameObject>> availableObjStack;  // idle objects, last on top
};

}  // namespace tarvix::shell
