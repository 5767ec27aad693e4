/*
 * Blends the sky between neighbouring sections of a ring, driven by the position t. UpdateSky runs
 * when t has changed: it picks two sections, writes their mix into a private sky material, then
 * HandOff passes the mixed lighting to whichever receivers are set. A tween may move t over time.
 * OnDisable gives the renderers shared materials back, and OnEnable forces a fresh pass.
 */
#include "world/lighting/SkyCtrl.hpp"

#include <algorithm>
#include <cmath>

namespace tarvix::world {

TARVIX_DEFINE_TYPE(SkyCtrl, "SkyCtrl", engine::ScriptBehaviour)

namespace {
float Lerp(float a, float b, float t) { return a + (b - a) * std::clamp(t, 0.0f, 1.0f); }
}  // namespace

// Eases with zero slope at both ends: 0.25 gives 0.0625 * 2.5 = 0.15625.
float SkyCtrl::smoothstep(float t) {
    const float x = std::clamp(t, 0.0f, 1.0f);
    return x * x * (3 - 2 * x);
}

float SkyCtrl::smoothstep(float a, float b, float t) { return smoothstep((t - a) / (b - a)); }

// Later steps index sections and dereference their materials unchecked, so every section is tested
// here. Above −1/N the truncated index is 0; at or below it, it would turn negative.
bool SkyCtrl::Ready() {
    if (!mr || !engine::EngineObject::IsAlive(mr.get())) mr = GetComponent<engine::Renderer>();
    if (!mr || !datas || datas->Length() < 2) return false;
    for (int32_t i = 0; i < datas->Length(); ++i) {
        const core::Ref<SectionData>& section = (*datas)[i];
        if (!section || !section->mat) return false;
    }
    // The ring's section index is defined down to −1/N only.
    return std::isfinite(t) && t > -1.0f / static_cast<float>(datas->Length());
}

// With 4 sections and t = 0.6, t / s is 2.4: index1 = 2, index2 = 3, t1 = 0.4 and smoonthT =
// 0.352. At t = 0.9 index2 wraps to 0.
void SkyCtrl::GetNearMatIndex(int32_t count) {
    const float s = 1.0f / static_cast<float>(count);
    const double d = std::trunc(static_cast<double>(t) / s);
    t1 = static_cast<float>((t - s * d) / s);
    index1 = static_cast<int32_t>(std::fmod(d, count));
    index2 = static_cast<int32_t>(std::fmod(d + 1, count));
    smoonthT = smoothstep(t1);
}

void SkyCtrl::UpdateSky() {
    if (!startRender || t == pre_t) return;
    if (!Ready()) return;
    // Recorded only after Ready succeeds, so a sky that is not ready is tried again at the same t.
    pre_t = t;
    const SectionData& first = *(*datas)[0];
    if (!mat) {
        // Blending writes into this copy, so the first section's own material stays unchanged.
        mat = core::MakeRef<engine::Material>(*first.mat);
        mr->SetSharedMaterial(mat);
        m_blend = std::make_unique<SkyMaterialBlend>();
    }
    GetNearMatIndex(datas->Length());
    const SectionData& a = *(*datas)[index1];
    const SectionData& b = *(*datas)[index2];
    // Distance from the halfway point: t1 = 0.4 gives 0.1. With a positive fade the eased factor
    // is 0 halfway and 1 from a distance of fade onwards.
    const float fromMidpoint = t1 < 0.5f ? 0.5f - t1 : t1 - 0.5f;
    m_blend->Write(*mat, {a.mat.get(), b.mat.get(), t1, smoothstep(fromMidpoint / fade)});
    HandOff(a, b);
}

void SkyCtrl::HandOff(const SectionData& a, const SectionData& b) {
    // Values that are not blended switch at the halfway point; exactly 0.5 already takes b.
    const SectionData& nearest = t1 < 0.5f ? a : b;
    if (sh9Ctrl) {
        sh9Ctrl->GlobalTotalColor = core::Color::Lerp(a.color, b.color, smoonthT);
        sh9Ctrl->_GlobalEmissionPower = Lerp(a.globalEmissionPower, b.globalEmissionPower, smoonthT);
        sh9Ctrl->Render();
    }
    if (fog) {
        fog->fogInscatteringColor =
            core::Color::Lerp(a.fogInscatteringColor, b.fogInscatteringColor, smoonthT);
        fog->farColor = core::Color::Lerp(a.farColor, b.farColor, smoonthT);
        fog->startDistance = Lerp(a.startDistance, b.startDistance, t1);
    }
    if (lensflare) {
        lensflare->sun = core::Vector3::Lerp(a.sun, b.sun, t1);
        lensflare->sunRange = nearest.sunRange;
        lensflare->indexs = nearest.indexs;
        lensflare->_Alpha = Lerp(a.lensflareAlpha, b.lensflareAlpha, smoonthT);
        lensflare->color = core::Color::Lerp(a.LensFareColor, b.LensFareColor, smoonthT);
        lensflare->Render();
        if (water) {
            if (!matWater) {
                // Kept so that OnDisable can put the renderer's own material back.
                matWater0 = core::Ref<engine::Material>(water->SharedMaterial());
                matWater = matWater0 ? core::MakeRef<engine::Material>(*matWater0)
                                     : core::MakeRef<engine::Material>(core::Ref<engine::Shader>());
                water->SetSharedMaterial(matWater);
            }
            matWater->SetColor("_ButtonColor",
                               core::Color::Lerp(a.waterButtonColor, b.waterButtonColor, smoonthT));
        }
    }
    if (fxmat) fxmat->SetColor("_TintColor", core::Color::Lerp(a.fxColor, b.fxColor, smoonthT));
    if (mainLight) mainLight->SetIntensity(Lerp(a.LightPower, b.LightPower, t1));
}

void SkyCtrl::TweenWeather(float endValue, float duration) {
    StopTweenWeather(false);
    // A value above 1 wraps, so running from 0.9 to 1.2 ends at 0.2. The callbacks hold this
    // object, which is why OnDestroy kills the tween.
    mTweener = tween::Tween::To(
        [this] { return t; }, [this](float value) { t = value > 1 ? value - 1 : value; }, endValue, duration);
}

void SkyCtrl::StopTweenWeather(bool complete) {
    if (!mTweener) return;
    // The local reference keeps the tween alive until Kill returns.
    core::Ref<tween::Tween> running = std::move(mTweener);
    running->Kill(complete);
}

void SkyCtrl::OnEnable() {
    // Ready accepts no t as low as −10, so this mark never equals a usable t and the pass is not
    // skipped.
    pre_t = -10;
    UpdateSky();
}

void SkyCtrl::OnDisable() {
    pre_t = -10;
    if (mat) {
        mat->Unload();
        // Clearing it makes the next successful UpdateSky build a new copy.
        mat = nullptr;
        if (mr && engine::EngineObject::IsAlive(mr.get()) && datas && datas->Length() > 0 && (*datas)[0])
            mr->SetSharedMaterial((*datas)[0]->mat);
    }
    if (matWater) {
        if (water && engine::EngineObject::IsAlive(water.get())) water->SetSharedMaterial(matWater0);
        matWater->Unload();
        matWater = nullptr;
    }
}

void SkyCtrl::OnDestroy() { StopTweenWeather(false); }

}  // namespace tarvix::world
