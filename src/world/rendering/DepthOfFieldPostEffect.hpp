// DepthOfFieldPostEffect: a one-pass depth-of-field filter that keeps its camera's depth texture on.
#pragma once

#include <cstdint>

#include "platform/engine/Camera.hpp"
#include "platform/engine/CameraCallbacks.hpp"
#include "platform/engine/ScriptBehaviour.hpp"
#include "platform/engine/assets/Material.hpp"

namespace tarvix::world {

// While enabled its camera renders depth (and PostProcessingBehaviour::KeepDepth stays true); every
// frame it hands its three values to the material of "TA/Hidden/DepthOfFiled" (name kept for
// compatibility), and each rendered image is drawn through every pass of that material. Main thread
// only.
class DepthOfFieldPostEffect final : public engine::ScriptBehaviour,
                                     public engine::CameraCallbacks,
                                     public engine::RenderImageFilter {
    TARVIX_OBJECT(DepthOfFieldPostEffect)

public:
    DepthOfFieldPostEffect() = default;

    void OnRenderImage(engine::RenderTexture* source, engine::RenderTexture* destination) override;

    core::Ref<engine::Material> Mat;  // made in the first frame
    float Distance = 2;               // focus distance
    float _FocusRange = 2;            // depth range kept sharp
    float Power = 1;                  // blur strength
    int32_t PropDistance = 0;         // property id of "_Distance"
    int32_t PropPower = 0;            // property id of "_Power"
    int32_t PropFocusRange = 0;       // property id of "_FocusRange"

protected:
    void OnEnable() override;
    void OnDisable() override;
    void Update() override;
};

}  // namespace tarvix::world
