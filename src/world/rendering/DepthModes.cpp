/*
 * Switches on depth rendering for the camera on the same object, either by overwriting the whole
 * mode or by setting a single bit.
 */
#include "world/rendering/DepthModes.hpp"

#include "platform/engine/GameObject.hpp"

namespace tarvix::world {

TARVIX_DEFINE_TYPE(DepthTextureType, "DepthTextureType", engine::ScriptBehaviour)
TARVIX_DEFINE_TYPE(CameraDepth, "CameraDepth", engine::ScriptBehaviour)

void AddDepthFlag(engine::Camera& camera, engine::DepthTextureMode flag) {
    // The mode is a bit set: bits 2 with flag 1 give 3, and adding a flag twice changes nothing.
    camera.SetDepthTextureMode(static_cast<engine::DepthTextureMode>(
        static_cast<int32_t>(camera.GetDepthTextureMode()) | static_cast<int32_t>(flag)));
}

void RemoveDepthFlag(engine::Camera& camera, engine::DepthTextureMode flag) {
    camera.SetDepthTextureMode(static_cast<engine::DepthTextureMode>(
        static_cast<int32_t>(camera.GetDepthTextureMode()) & ~static_cast<int32_t>(flag)));
}

void DepthTextureType::Start() { mCamera = GetGameObject()->GetComponent<engine::Camera>(); }

void DepthTextureType::Update() {
    // Overwrites the whole mode, so flags added elsewhere last only until the next update.
    if (engine::EngineObject::IsAlive(mCamera.get())) mCamera->SetDepthTextureMode(mode);
}

void CameraDepth::AddDepth() {
    if (engine::Camera* camera = GetGameObject()->GetComponent<engine::Camera>())
        AddDepthFlag(*camera, engine::DepthTextureMode::Depth);
}

}  // namespace tarvix::world
