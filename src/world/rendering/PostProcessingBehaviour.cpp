/*
 * Works out the camera's depth-texture mode afresh before each cull, so a change to KeepDepth or
 * to the shared profile shows at the next one.
 */
#include "world/rendering/PostProcessingBehaviour.hpp"

#include "platform/engine/GameObject.hpp"

namespace tarvix::world {

TARVIX_DEFINE_TYPE(PostProcessingBehaviour, "PostProcessingBehaviour", engine::ScriptBehaviour)

void PostProcessingBehaviour::OnPreCull() {
    engine::Camera* camera = GetGameObject()->GetComponent<engine::Camera>();
    if (!camera) return;
    if (KeepDepth) {
        camera->SetDepthTextureMode(engine::DepthTextureMode::Depth);
    } else {
        camera->SetDepthTextureMode(profile ? profile->EnabledNeeds() : engine::DepthTextureMode::None);
    }
}

// Drops the mode even while KeepDepth is true; OnPreCull sets it again.
void PostProcessingBehaviour::OnDisable() {
    if (engine::Camera* camera = GetGameObject()->GetComponent<engine::Camera>())
        camera->SetDepthTextureMode(engine::DepthTextureMode::None);
}

}  // namespace tarvix::world
