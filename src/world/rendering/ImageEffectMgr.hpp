// ImageEffectMgr: the main camera's bloom: bright pass, blur pyramid and combine over the rendered frame.
#pragma once

#include <array>
#include <cstdint>

#include "platform/engine/Camera.hpp"
#include "platform/engine/CameraCallbacks.hpp"
#include "platform/engine/ScriptBehaviour.hpp"
#include "platform/engine/assets/Material.hpp"

namespace tarvix::world {

// Sits on the main camera. Before its camera renders it points the main camera (Camera::Main) at a
// screen-sized temporary HDR texture; after the render it points the main camera back at the screen,
// draws the bloom from that texture to the screen and returns the texture. On any other camera it
// still retargets the main camera, as the scene data never places it there; without a main camera it
// does nothing. Every texture it takes goes back to the pool in the same frame. Main thread only.
class ImageEffectMgr final : public engine::ScriptBehaviour, public engine::CameraCallbacks {
    TARVIX_OBJECT(ImageEffectMgr)

public:
    static constexpr int32_t kMaxIterations = 16;
    static constexpr int32_t prefilter = 0, downsampler = 1, Upsampler = 2, Combiner = 3;  // shader passes

    ImageEffectMgr() = default;

    float thresholdGamma() const;
    void SetThresholdGamma(float value) { threshold = value; }
    float thresholdLinear() const;
    void SetThresholdLinear(float value);

    // Draws `source` with the glow added into `destination` (null: the screen). Without a material
    // (no bloom shader) the image is copied through unchanged.
    void OnBloomEffect(engine::RenderTexture* source, engine::RenderTexture* destination);

    float threshold = 0.8f;                 // bright-pass threshold, gamma space
    float softKnee = 0.5f;                  // 0 to 1
    int32_t radius = 2;                     // adds to the level count
    float intensity = 0.8f;                 // strength of the glow
    bool bloomDebugMode = false;            // shows the bright pass only
    core::Ref<engine::Shader> _shader;      // null: "Hidden/Bloom"
    core::Ref<engine::Material> _material;  // from enable to disable
    std::array<core::Ref<engine::RenderTexture>, kMaxIterations> _blurBuffer1;  // down-sampled pyramid
    std::array<core::Ref<engine::RenderTexture>, kMaxIterations> _blurBuffer2;  // up-sampled levels
    core::Ref<engine::RenderTexture> myRenderTexture;  // the frame the main camera renders into

protected:
    void OnEnable() override;
    void OnDisable() override;
    void OnPreRender() override;
    void OnPostRender() override;

private:
    core::Ref<engine::RenderTexture> TakeLevel(int32_t width, int32_t height,
                                               engine::RenderTextureFormat format, const char* name);
    void ReleaseBuffers();

    core::Ref<engine::Camera> m_retargeted;  // the camera pointed at myRenderTexture, until its render ends
};

}  // namespace tarvix::world
