// SkyCtrl: the time-of-day and weather cycle of a field scene's sky dome.
#pragma once

#include <cstdint>
#include <memory>

#include "platform/core/Array.hpp"
#include "platform/engine/Light.hpp"
#include "platform/engine/Renderer.hpp"
#include "platform/engine/ScriptBehaviour.hpp"
#include "platform/tween/Tween.hpp"
#include "world/lighting/ExponentialHeightFogCtrl.hpp"
#include "world/lighting/LensFare.hpp"
#include "world/lighting/SectionData.hpp"
#include "world/lighting/SetGlobalSH9.hpp"
#include "world/lighting/SkyMaterialBlend.hpp"

namespace tarvix::world {

// A position `t` on a ring of N sections blends the two neighbouring sections into a private copy of
// the sky material and hands the blended lighting values to the linked components. An update runs
// only while started and when `t` differs from the position last applied; missing pieces make it a
// no-op. Positions are 0 or above; the first section is shown down to −1/N, and a position at or
// below −1/N, or one that is not a finite number, applies nothing. Main thread only.
class SkyCtrl final : public engine::ScriptBehaviour {
    TARVIX_OBJECT(SkyCtrl)

public:
    using Sections = core::Array<core::Ref<SectionData>>;

    SkyCtrl() = default;

    void StartRender() { startRender = true; }
    void StopRender() { startRender = false; }
    void UpdateSky();
    // Tweens `t` to `endValue` with the tween library's default easing; a value above 1 wraps once.
    void TweenWeather(float endValue, float duration);
    // Kills the running tween, completing it first when asked; nothing without one.
    void StopTweenWeather(bool complete);

    // x·x·(3 − 2x) with x = t clamped to [0, 1].
    static float smoothstep(float t);
    static float smoothstep(float a, float b, float t);

    core::Ref<engine::Renderer> mr;
    core::Ref<Sections> datas;
    float t = 0;
    float pre_t = -10;
    core::Ref<tween::Tween> mTweener;
    bool startRender = false;
    float fade = 0.2f;
    core::Ref<SetGlobalSH9> sh9Ctrl;
    core::Ref<ExponentialHeightFogCtrl> fog;
    core::Ref<LensFare> lensflare;
    core::Ref<engine::Light> mainLight;
    core::Ref<engine::Material> fxmat;
    core::Ref<engine::Renderer> water;

    // The blend state of the last update.
    int32_t index1 = 0, index2 = 0;
    float t1 = 0, smoonthT = 0;
    engine::Material* SkyMaterial() const { return mat.get(); }

protected:
    void OnEnable() override;
    void Update() override { UpdateSky(); }
    void OnDisable() override;
    void OnDestroy() override;

private:
    bool Ready();
    void GetNearMatIndex(int32_t count);
    void HandOff(const SectionData& a, const SectionData& b);

    core::Ref<engine::Material> mat, matWater, matWater0;
    std::unique_ptr<SkyMaterialBlend> m_blend;  // the property ids, made with the private material
};

}  // namespace tarvix::world
