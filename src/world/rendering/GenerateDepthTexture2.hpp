// GenerateDepthTexture2: the development twin of ShadowMap, with an on-screen overlay for tuning.
#pragma once

#include <cstdint>

#include "platform/core/Matrix4x4.hpp"
#include "platform/engine/Camera.hpp"
#include "platform/engine/GameObject.hpp"
#include "platform/engine/ScriptBehaviour.hpp"

namespace tarvix::world {

// When created it makes the child "depthCamera" (turned like the component, Near units along its
// forward axis from the world origin) rendering into a TextureSize-square map with `shader` for every
// object. After all updates of each frame, while isActive, it renders once, publishes the map as
// ShadowMap does and draws its overlay: the map, the buttons "HARD" and "SOFT_4Samples" and the "Bias"
// slider. Switching isActive off destroys the map; on makes a fresh one the camera renders into.
// Main thread only.
class GenerateDepthTexture2 final : public engine::ScriptBehaviour {
    TARVIX_OBJECT(GenerateDepthTexture2)

public:
    GenerateDepthTexture2() = default;

    bool IsActive() const { return isActive; }
    void SetIsActive(bool active);
    // The capture step and the overlay (run after all updates of the frame).
    void LateUpdate() override;
    // The overlay's controls for a screen of the current width.
    void OnGUI();

    int32_t casterLayer = -1;          // layers that cast
    core::Ref<engine::Shader> shader;  // replacement for every object; null: "Hidden/ShadowMap"
    int32_t TextureSize = 512;         // map side in pixels
    float Near = 0;                    // camera distance from the origin along the forward axis
    float Size = 10;                   // orthographic half height
    float Far = 100;                   // far clip distance
    float Bias = 0;                    // "_bias", tuned by the slider
    float Strength = 0;                // "_strength" = 1 - Strength
    core::Matrix4x4 biasMatrix = core::Matrix4x4::Identity();  // clip to texture space
    core::Ref<engine::Camera> depthCamera;                     // the capture camera
    core::Ref<engine::RenderTexture> depthTexture;             // the map, null while inactive

protected:
    void Awake() override;
    void OnDestroy() override;

private:
    void MakeTexture();
    // Enables `keyword` and disables the other filtering keywords.
    static void SelectFiltering(const char* keyword);

    bool isActive = true;  // captures every frame
};

}  // namespace tarvix::world
