/*
 * Renders a depth map from a private orthographic camera and publishes it for shaders. Awake
 * builds the camera, the map and the clip-to-texture matrix; LateUpdate then copies the tunable
 * fields to the camera, renders, publishes and draws the overlay. The map's lifetime follows
 * `isActive`, while the camera stays in place when capturing is switched off.
 */
#include "world/rendering/GenerateDepthTexture2.hpp"

#include <array>
#include <string_view>

#include "platform/engine/ImmediateGui.hpp"
#include "platform/engine/Screen.hpp"
#include "platform/engine/ShaderGlobals.hpp"
#include "platform/engine/Transform.hpp"
#include "world/rendering/ShadowMap.hpp"

namespace tarvix::world {

TARVIX_DEFINE_TYPE(GenerateDepthTexture2, "GenerateDepthTexture2", engine::ScriptBehaviour)

void GenerateDepthTexture2::Awake() {
    auto object = core::MakeRef<engine::GameObject>("depthCamera");
    depthCamera = object->AddComponent<engine::Camera>();
    engine::Transform& placed = *object->GetTransform();
    placed.SetRotation(GetTransform()->Rotation());
    placed.SetPosition(GetTransform()->Forward() * Near);
    // Parented after the world pose is set and with that pose kept, so the camera follows this
    // object from then on.
    placed.SetParent(GetTransform(), true);
    depthCamera->SetOrthographic(true);
    depthCamera->SetClearFlags(engine::CameraClearFlags::SolidColor);
    depthCamera->SetBackgroundColor({1, 1, 1, 1});
    if (!engine::EngineObject::IsAlive(shader.get())) shader = engine::Shader::Find("Hidden/ShadowMap");
    depthCamera->SetReplacementShader(shader, "");
    depthCamera->SetAllowHDR(false);
    depthCamera->SetAllowMSAA(false);
    // A disabled camera is not rendered by the engine itself; LateUpdate renders it by hand, once
    // per frame.
    depthCamera->SetEnabled(false);
    // Needs `depthCamera` to be set, because the new map becomes its target.
    MakeTexture();
    biasMatrix = ClipToTextureMatrix();
}

void GenerateDepthTexture2::MakeTexture() {
    // `TextureSize` is read here only, so a changed value takes effect when the next map is made.
    depthTexture = core::MakeRef<engine::RenderTexture>(TextureSize, TextureSize, 16,
                                                        engine::RenderTextureFormat::ARGB32);
    depthTexture->SetName("depthTexture");
    depthTexture->SetUseMipMap(false);
    depthCamera->SetTargetTexture(depthTexture);
}

void GenerateDepthTexture2::SetIsActive(bool active) {
    // Without this return, a repeated activation would replace a map that is still in use.
    if (active == isActive) return;
    isActive = active;
    if (!active) {
        // Detached first, so the camera never targets a destroyed texture.
        if (engine::EngineObject::IsAlive(depthCamera.get())) depthCamera->SetTargetTexture(nullptr);
        if (depthTexture) engine::EngineObject::DestroyImmediate(depthTexture.get());
        depthTexture = nullptr;
    } else if (engine::EngineObject::IsAlive(depthCamera.get())) {
        MakeTexture();
    }
}

void GenerateDepthTexture2::LateUpdate() {
    if (!isActive || !engine::EngineObject::IsAlive(depthCamera.get())) return;
    // Copied each frame so that edits show at the next capture; `Near` is read in Awake alone.
    depthCamera->SetCullingMask(casterLayer);
    depthCamera->SetOrthographicSize(Size);
    depthCamera->SetFarClipPlane(Far);
    depthCamera->Render();
    // Publishing follows the render so that it offers this frame's map. The slider in OnGUI runs
    // later still, so a new `Bias` is published in the next frame.
    PublishShadowMap(*depthCamera, biasMatrix, Bias, Strength);
    OnGUI();
}

void GenerateDepthTexture2::SelectFiltering(const char* keyword) {
    // Leaves at most one filtering keyword on; a name outside this list turns all three off.
    for (const char* filtering : {"HARD_SHADOW", "SOFT_SHADOW_4Samples", "SOFT_SHADOW_4x4"}) {
        if (std::string_view(filtering) == keyword) {
            engine::ShaderGlobals::EnableKeyword(filtering);
        } else {
            engine::ShaderGlobals::DisableKeyword(filtering);
        }
    }
}

void GenerateDepthTexture2::OnGUI() {
    auto width = static_cast<float>(engine::Screen::Width());
    engine::ImmediateGui::DrawTexture({0, 20, 150, 150}, depthTexture.get());
    if (engine::ImmediateGui::Button({width - 150, 0, 150, 100}, "HARD")) SelectFiltering("HARD_SHADOW");
    if (engine::ImmediateGui::Button({width - 150, 200, 150, 100}, "SOFT_4Samples"))
        SelectFiltering("SOFT_SHADOW_4Samples");
    engine::ImmediateGui::Label({width - 190, 495, 150, 100}, "Bias");
    Bias = engine::ImmediateGui::HorizontalSlider({width - 150, 500, 150, 200}, Bias, -0.02f, 0.01f);
}

void GenerateDepthTexture2::OnDestroy() {
    if (depthTexture) engine::EngineObject::DestroyImmediate(depthTexture.get());
    depthTexture = nullptr;
}

}  // namespace tarvix::world
