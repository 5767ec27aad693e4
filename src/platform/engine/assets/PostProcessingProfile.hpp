// PostProcessingProfile: the shared settings of the camera post-processing stack, one model per effect.
#pragma once

#include <cstdint>

#include "platform/engine/Camera.hpp"
#include "platform/engine/assets/Asset.hpp"

namespace tarvix::engine {

// One effect of the stack: its enable flag and the depth textures it needs of the camera while on.
// Switching it on re-validates its settings (counted; headless, nothing else changes).
class PostProcessingModel {
public:
    explicit PostProcessingModel(DepthTextureMode needs = DepthTextureMode::None) : m_needs(needs) {}

    bool Enabled() const { return m_enabled; }
    void SetEnabled(bool enabled);
    DepthTextureMode Needs() const { return m_needs; }
    int32_t Validations() const { return m_validations; }

private:
    bool m_enabled = false;     // the effect runs
    DepthTextureMode m_needs;   // depth textures needed while enabled
    int32_t m_validations = 0;  // times the settings were re-validated
};

// An asset, so every camera that shares a profile sees one change. Main thread only.
class PostProcessingProfile final : public Asset {
    TARVIX_OBJECT(PostProcessingProfile)

public:
    explicit PostProcessingProfile(std::string name = "");

    // The depth-texture flags that the enabled effects need together.
    DepthTextureMode EnabledNeeds() const;

    PostProcessingModel debugViews{DepthTextureMode::DepthNormals};  // depth and normal views
    PostProcessingModel depthOfField{DepthTextureMode::Depth};       // reads the depth texture
    PostProcessingModel bloom;                                       // glow
    PostProcessingModel colorGrading;                                // tone and colour curves
    PostProcessingModel vignette;                                    // darkened edges
};

}  // namespace tarvix::engine
