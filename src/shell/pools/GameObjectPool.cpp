// GameObjectPool: cloning, parking and handing out.
#include "shell/pools/GameObjectPool.hpp"

#include "platform/core/Exception.hpp"
#include "platform/engine/EngineLog.hpp"
#include "shell/settings/TextFormat.hpp"

namespace tarvix::shell {

TARVIX_DEFINE_TYPE(GameObjectPool, "GameObjectPool", core::Object)

GameObjectPool::GameObjectPool(std::string name, engine::GameObject* prefab, int32_t initCount, int32_t max,
                               engine::Transform* pool)
    : maxSize(max), poolSize(initCount), poolName(std::move(name)), poolRoot(pool), poolObjectPrefab(prefab) {
    // Checked before the loop because NewObjectInstance dereferences the template. The message
    // uses poolName since the name parameter has already been moved from.
    if (!engine::EngineObject::IsAlive(prefab))
        throw core::Exception(core::ExceptionKind::Argument,
                              "GameObjectPool \"" + poolName + "\" needs a template object");
    // An initCount of 3 leaves three parked clones; zero or less makes none. The temporary
    // reference lasts until the call ends, by which time the stack holds its own.
    for (int32_t i = 0; i < initCount; ++i) AddObjectToPool(NewObjectInstance().get());
}

core::Ref<engine::GameObject> GameObjectPool::NewObjectInstance() const {
    return engine::EngineObject::Instantiate(*poolObjectPrefab);
}

void GameObjectPool::AddObjectToPool(engine::GameObject* go) {
    if (!engine::EngineObject::IsAlive(go)) return;
    go->SetActive(false);
    availableObjStack.emplace_back(go);
    // The root is held weakly: once it is gone, objects are parked with no parent instead.
    core::Ref<engine::Transform> root = poolRoot.Lock();
    go->GetTransform()->SetParent(engine::EngineObject::IsAlive(root.get()) ? root.get() : nullptr, false);
}

engine::GameObject* GameObjectPool::NextAvailableObject() {
    while (!availableObjStack.empty()) {
        // Takes from the top and drops destroyed entries for good: with A, B and a destroyed C on
        // top, C is discarded and B is returned.
        core::Ref<engine::GameObject> go = std::move(availableObjStack.back());
        availableObjStack.pop_back();
        if (!engine::EngineObject::IsAlive(go.get())) continue;  // destroyed while parked
        // The object is still under the pool root, and the pool no longer holds a reference to it;
        // placing it and returning it are up to the caller.
        go->SetActive(true);
        return go.get();
    }
    engine::EngineLog::LogWarning("No object available & cannot grow pool: " + poolName);
    return nullptr;
}

void GameObjectPool::ReturnObjectToPool(const std::string& pool, engine::GameObject* po) {
    if (pool == poolName) {
        AddObjectToPool(po);
        return;
    }
    engine::EngineLog::LogError(
        TextFormat::Format("Trying to add object to incorrect pool {0} ", {core::Var(poolName)}));
}

}  // namespace tarvix::shell
