/*
 * Starts a coroutine on enabling that switches the main camera's blur on after a delay, feeds it
 * curve-scaled values and a screen-space centre frame by frame, and switches it off at the end.
 * Without image effects or a blur component no burst starts.
 */
#include "world/effects/TulvoRadialBlurControl.hpp"

#include "platform/engine/Camera.hpp"
#include "platform/engine/ImageEffects.hpp"
#include "platform/engine/Screen.hpp"
#include "platform/engine/Time.hpp"
#include "platform/engine/Transform.hpp"
#include "platform/engine/WaitForSeconds.hpp"

namespace tarvix::world {

TARVIX_DEFINE_TYPE(TulvoRadialBlurControl, "TulvoRadialBlurControl", engine::ScriptBehaviour)

namespace {

using engine::EngineObject;

}  // namespace

shell::Steps TulvoRadialBlurControl::RadialBlurCo(float delay, float burstDuration, float burstWidth,
                                                  float burstStrength) {
    co_yield core::Var(core::MakeRef<engine::WaitForSeconds>(delay));
    // Held weakly and tested again after each wait, because the blur can be destroyed while the
    // routine is suspended.
    const core::WeakRef<TulvoRadialBlur> effect(_radialBlur.get());
    if (!EngineObject::IsAlive(effect.Lock().get())) co_return;
    effect.Lock()->SetEnabled(true);
    float t = 0;
    do {
        Apply(*effect.Lock(), t, burstWidth, burstStrength);
        co_yield core::Var();
        // With a duration of 0.5, a 0.1 s frame adds 0.2. The first application is at t = 0; t = 1
        // itself is not applied.
        t += engine::Time::DeltaTime() / burstDuration;
    } while (t < 1 && EngineObject::IsAlive(effect.Lock().get()));
    if (const core::Ref<TulvoRadialBlur> ended = effect.Lock(); EngineObject::IsAlive(ended.get()))
        ended->SetEnabled(false);
}

void TulvoRadialBlurControl::OnEnable() {
    if (!engine::ImageEffects::Supported()) {
        SetEnabled(false);
        return;
    }
    engine::Camera* main = engine::Camera::Main();
    _radialBlur = core::Ref<TulvoRadialBlur>(main ? main->GetComponent<TulvoRadialBlur>() : nullptr);
    if (!_radialBlur) return;
    _radialBlur->SetEnabled(false);
    // Scales and times are copied at this point; the curves are read live by Apply.
    StartCoroutine(shell::StepRoutine::Make(RadialBlurCo(timeStart, duration, width, strength)));
}

void TulvoRadialBlurControl::Apply(TulvoRadialBlur& effect, float t, float burstWidth, float burstStrength) {
    effect.blurWidth = burstWidth * blurWidthCurve.Evaluate(t);
    effect.blurStrength = burstStrength * blurStrengthCurve.Evaluate(t);
    engine::Camera* main = engine::Camera::Main();
    if (!main) return;
    const core::Vector3 p = main->WorldToScreenPoint(GetTransform()->Position());
    // Pixels become a fraction of the screen: x 960 on a 1920 wide screen gives 0.5.
    effect.center = {p.x / static_cast<float>(engine::Screen::Width()),
                     p.y / static_cast<float>(engine::Screen::Height())};
}

}  // namespace tarvix::world
