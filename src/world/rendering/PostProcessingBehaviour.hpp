// PostProcessingBehaviour: the camera post-processing stack over a shared profile, with the client's
// depth switch and effect toggles.
#pragma once

#include "bridge/handles/LuaFunction.hpp"
#include "platform/engine/Camera.hpp"
#include "platform/engine/CameraCallbacks.hpp"
#include "platform/engine/ScriptBehaviour.hpp"
#include "platform/engine/assets/PostProcessingProfile.hpp"

namespace tarvix::world {

// Before each cull it decides its camera's depth-texture mode: Depth alone while KeepDepth is true,
// else what the profile's enabled effects need (None without a profile), replacing any mode set
// earlier; disabling it sets None. The toggles read false and write nothing without a profile; the
// profile is shared, so a write reaches every camera using it. Main thread only.
class PostProcessingBehaviour final : public engine::ScriptBehaviour, public engine::CameraCallbacks {
    TARVIX_OBJECT(PostProcessingBehaviour)

public:
    PostProcessingBehaviour() = default;

    static inline bool KeepDepth = false;  // the depth texture stays on whatever the effects need

    // Name kept for compatibility with the scripts.
    bool BoomEnabled() const { return Read(&engine::PostProcessingProfile::bloom); }
    void SetBoomEnabled(bool on) { Write(&engine::PostProcessingProfile::bloom, on); }
    bool DepthOfFieldEnabled() const { return Read(&engine::PostProcessingProfile::depthOfField); }
    void SetDepthOfFieldEnabled(bool on) { Write(&engine::PostProcessingProfile::depthOfField, on); }
    bool ColorGradingEnabled() const { return Read(&engine::PostProcessingProfile::colorGrading); }
    void SetColorGradingEnabled(bool on) { Write(&engine::PostProcessingProfile::colorGrading, on); }
    bool VignetteEnabled() const { return Read(&engine::PostProcessingProfile::vignette); }
    void SetVignetteEnabled(bool on) { Write(&engine::PostProcessingProfile::vignette, on); }
    // The stack has no temporal effects: nothing to reset.
    void ResetTemporalEffects() {}

    core::Ref<engine::PostProcessingProfile> profile;   // shared settings, may be null
    core::Ref<bridge::LuaFunction> jitteredMatrixFunc;  // projection jitter; unused without temporal effects

protected:
    void OnPreCull() override;
    void OnDisable() override;

private:
    using Model = engine::PostProcessingModel engine::PostProcessingProfile::*;
    bool Read(Model model) const { return profile && ((*profile).*model).Enabled(); }
    void Write(Model model, bool on) {
        if (profile) ((*profile).*model).SetEnabled(on);
    }
};

}  // namespace tarvix::world
