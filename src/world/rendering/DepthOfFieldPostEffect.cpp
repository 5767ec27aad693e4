/*
 * Feeds three tunable values to a material and draws the camera's image through it. OnEnable
 * resolves the property ids that Update needs, Update keeps the material alive and current, and
 * OnRenderImage uses it. OnDisable takes back the depth request.
 */
#include "world/rendering/DepthOfFieldPostEffect.hpp"

#include "platform/engine/GameObject.hpp"
#include "platform/engine/RenderCalls.hpp"
#include "platform/engine/Transform.hpp"
#include "world/rendering/DepthModes.hpp"
#include "world/rendering/PostProcessingBehaviour.hpp"

namespace tarvix::world {

TARVIX_DEFINE_TYPE(DepthOfFieldPostEffect, "DepthOfFieldPostEffect", engine::ScriptBehaviour)

void DepthOfFieldPostEffect::OnEnable() {
    if (engine::Camera* camera = GetGameObject()->GetComponent<engine::Camera>())
        camera->SetDepthTextureMode(engine::DepthTextureMode::Depth);
    PropDistance = engine::Shader::PropertyToID("_Distance");
    PropPower = engine::Shader::PropertyToID("_Power");
    PropFocusRange = engine::Shader::PropertyToID("_FocusRange");
    PostProcessingBehaviour::KeepDepth = true;
}

void DepthOfFieldPostEffect::Update() {
    // Repeated every frame, so a change of mode by other code does not last. It replaces the whole
    // mode, while OnDisable clears just the depth bit.
    if (engine::Camera* camera = GetGameObject()->GetComponent<engine::Camera>())
        camera->SetDepthTextureMode(engine::DepthTextureMode::Depth);
    // Also rebuilds the material if it has been destroyed since the last frame.
    if (!engine::EngineObject::IsAlive(Mat.get()))
        Mat = core::MakeRef<engine::Material>(engine::Shader::Find("TA/Hidden/DepthOfFiled"));
    Mat->SetFloat(PropDistance, Distance);
    Mat->SetFloat(PropPower, Power);
    Mat->SetFloat(PropFocusRange, _FocusRange);
    GetTransform()->SetLocalScale({1, 1, 1});
}

void DepthOfFieldPostEffect::OnRenderImage(engine::RenderTexture* source,
                                           engine::RenderTexture* destination) {
    // Pass -1 runs all passes of the material.
    engine::RenderCalls::Blit(source, destination, Mat.get(), -1);
}

void DepthOfFieldPostEffect::OnDisable() {
    if (engine::Camera* camera = GetGameObject()->GetComponent<engine::Camera>())
        RemoveDepthFlag(*camera, engine::DepthTextureMode::Depth);
    PostProcessingBehaviour::KeepDepth = false;
}

}  // namespace tarvix::world
