#include "platform/engine/Scene.hpp"

#include "platform/engine/GameObject.hpp"
#include "platform/engine/Transform.hpp"
#include "platform/engine/detail/EngineType.hpp"

namespace tarvix::engine {

const core::Type& Scene::StaticType() {
    static const core::Type& type = detail::RegisterEngineType("Engine.Scene", core::Object::StaticType());
    return type;
}

std::vector<core::Ref<GameObject>> Scene::GetRootGameObjects() const {
    std::vector<core::Ref<GameObject>> roots;
    roots.reserve(m_roots.size());
    for (Transform* root : m_roots) roots.emplace_back(root->GetGameObject());
    return roots;
}

}  // namespace tarvix::engine
