// TulvoRadialBlurControl: a radial blur burst of the main camera, centred on the effect object.
#pragma once

#include "platform/core/Curve.hpp"
#include "platform/engine/ScriptBehaviour.hpp"
#include "shell/boot/StepRoutine.hpp"
#include "world/effects/TulvoRadialBlur.hpp"

namespace tarvix::world {

// Each enabling disables the main camera's blur and starts one burst: after timeStart game
// seconds the blur is enabled and, each frame while t < 1 (t from 0, growing by the frame's game
// delta / duration), gets width and strength from the curves at t and its centre on the object's
// screen position; then it is disabled. Bursts of several controls share the camera's one blur,
// and the first to end disables it. Main thread only.
class TulvoRadialBlurControl final : public engine::ScriptBehaviour {
    TARVIX_OBJECT(TulvoRadialBlurControl)

public:
    TulvoRadialBlurControl() = default;

    int32_t iteration = 1;                   // not read
    core::Curve blurStrengthCurve;           // strength factor over t in [0, 1]
    core::Curve blurWidthCurve;              // width factor over t in [0, 1]
    float strength = 500;                    // strength scale
    float width = 0.5f;                      // width scale
    float timeStart = 0;                     // game seconds before the burst
    float duration = 1;                      // seconds
    core::Ref<TulvoRadialBlur> _radialBlur;  // the main camera's blur

private:
    void OnEnable() override;
    // The burst; it runs as a routine of this component, so it never outlives it.
    shell::Steps RadialBlurCo(float delay, float burstDuration, float burstWidth, float burstStrength);
    // One application at t.
    void Apply(TulvoRadialBlur& effect, float t, float burstWidth, float burstStrength);
};

}  // namespace tarvix::world
