// ShadowMap: the scene's depth shadow map, rendered once a frame by an orthographic camera on its
// own object and published with its matrices as global shader values.
#pragma once

#include <cstdint>

#include "platform/core/Matrix4x4.hpp"
#include "platform/core/Vector3.hpp"
#include "platform/engine/Camera.hpp"
#include "platform/engine/ScriptBehaviour.hpp"

namespace tarvix::world {

// The global texture property both shadow-map components publish the map under.
inline constexpr const char* kShadowMapProperty = "_SceneShadowMap";

// Map resolutions.
enum class TEXTURESIZE : int32_t { S1024 = 1024, S512 = 512 };

// The matrix taking clip space -1..1 to texture space 0..1.
core::Matrix4x4 ClipToTextureMatrix();
// Publishes "_depthVPBias", "_depthV", the map, "_bias", "_strength" (1 - strength) and
// "_farplaneScale" (1 / far) for the camera's last render.
void PublishShadowMap(const engine::Camera& camera, const core::Matrix4x4& biasMatrix, float bias,
                      float strength);

// After all updates of every frame it renders its (disabled) camera with the depth replacement shader
// into the map and publishes it; "_SCENE_SHADOW2" is on while it is enabled. Without a camera on its
// object it renders nothing. Main thread only.
class ShadowMap final : public engine::ScriptBehaviour {
    TARVIX_OBJECT(ShadowMap)

public:
    ShadowMap() = default;

    // The capture step (run after all updates of the frame).
    void LateUpdate() override;

    int32_t casterLayer = -1;                                  // layers that cast
    core::Ref<engine::Shader> shader;                          // null: "Hidden/ShadowMap"
    TEXTURESIZE TextureSize = TEXTURESIZE::S1024;              // map resolution
    float Bias = 0;                                            // "_bias"
    float Strength = 0;                                        // "_strength" = 1 - Strength
    core::Matrix4x4 biasMatrix = core::Matrix4x4::Identity();  // clip to texture space
    core::Ref<engine::Camera> depthCamera;                     // found on the own object on first use
    core::Ref<engine::RenderTexture> depthTexture;             // made on first use
    bool isActive = true, _isActive = true;                    // read by nothing
    bool hardShadow = false;                                   // hard or soft filtering
    bool oldHardShadow = true;                                 // filtering last applied
    core::Ref<engine::Transform> target;                       // what the camera follows, may be null
    core::Vector3 offset{0, 1, 0};                             // from the target

protected:
    void Start() override { oldHardShadow = !hardShadow; }
    void OnEnable() override;
    void OnDisable() override;

private:
    void ApplyFiltering();
};

}  // namespace tarvix::world
