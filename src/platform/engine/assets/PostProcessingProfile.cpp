/*
 * Counts how often effects are switched on and merges the depth textures that a profile's enabled
 * effects need.
 */
#include "platform/engine/assets/PostProcessingProfile.hpp"

#include "platform/engine/detail/EngineType.hpp"

namespace tarvix::engine {

TARVIX_DEFINE_ENGINE_TYPE(PostProcessingProfile, "Engine.PostProcessingProfile", Asset)

void PostProcessingModel::SetEnabled(bool enabled) {
    m_enabled = enabled;
    // Enabling an effect that is already on counts again; disabling does not.
    if (enabled) ++m_validations;
}

PostProcessingProfile::PostProcessingProfile(std::string name) : Asset(std::move(name)) {}

DepthTextureMode PostProcessingProfile::EnabledNeeds() const {
    int32_t needs = 0;
    // Needs combine as bits, giving 0 when no effect is on.
    for (const PostProcessingModel* model : {&debugViews, &depthOfField, &bloom, &colorGrading, &vignette})
        if (model->Enabled()) needs |= static_cast<int32_t>(model->Needs());
    return static_cast<DepthTextureMode>(needs);
}

}  // namespace tarvix::engine
