/*
 * Registers Scene with the engine's type system and turns its list of root transforms into a new
 * list of references to their objects, in the same order.
 */
#include "platform/engine/Scene.hpp"

#include "platform/engine/GameObject.hpp"
#include "platform/engine/Transform.hpp"
#include "platform/engine/detail/EngineType.hpp"

namespace tarvix::engine {

TARVIX_DEFINE_ENGINE_TYPE(Scene, "Engine.Scene", core::Object)

std::vector<core::Ref<GameObject>> Scene::GetRootGameObjects() const {
    std::vector<core::Ref<GameObject>> roots;
    roots.reserve(m_roots.size());
    for (Transform* root : m_roots) roots.emplace_back(root->GetGameObject());
    return roots;
}

}  // namespace tarvix::engine
