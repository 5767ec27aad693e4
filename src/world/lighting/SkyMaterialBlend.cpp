/*
 * Blends two sky materials into a third by walking one fixed table that pairs a shader property
 * with the rule for filling it. The constructor resolves the table's names to ids in two lists
 * parallel to the table, and Write goes through all three by the same index. Values that can be
 * mixed are interpolated; textures and keywords cannot be, so they come from whichever source is
 * nearer. The sun marks exclude one another, so they stay outside the table and are settled last.
 */
#include "world/lighting/SkyMaterialBlend.hpp"

#include <algorithm>
#include <array>
#include <string>

#include "platform/engine/assets/Shader.hpp"

namespace tarvix::world {

namespace {

// The Lerp kinds read both source materials, the others the nearest one alone. Write has no
// default case, so a new kind writes nothing until it gets a case there.
enum class Kind {
    LerpColor,
    LerpFloat,
    LerpVector,
    Keyword,         // as on the nearest section
    FadedColor,      // nearest colour, alpha = the cloud fade
    NearestTexture,  // with its "_ST" scale-offset vector
    NearestTextureOnly,
    NearestColor,
};

// For a Keyword step the name is the keyword itself, and it is used as text instead of through an
// id.
struct Step {
    const char* name;
    Kind kind;
};

// The constructor fills its id lists in this order, so a step can be added or moved here without
// changing other code.
constexpr std::array kSteps = {
    Step{"_SkyColorTop", Kind::LerpColor},
    Step{"_SkyColorButtom", Kind::LerpColor},
    Step{"_SkyCtrl", Kind::LerpFloat},
    Step{"_SkyButtomCtrl", Kind::LerpFloat},
    Step{"_SunColor", Kind::LerpColor},
    Step{"_SunDir", Kind::LerpVector},
    Step{"_Radius", Kind::LerpFloat},
    Step{"_SunPower", Kind::LerpFloat},
    Step{"_RadiusRay", Kind::LerpFloat},
    Step{"_SunRayColor", Kind::LerpColor},
    Step{"_SunRayPower", Kind::LerpFloat},
    Step{"_CLOUND", Kind::Keyword},
    Step{"_ClondColor", Kind::FadedColor},
    Step{"_CloundTex", Kind::NearestTexture},
    Step{"_CloundSpeed", Kind::LerpFloat},
    Step{"_CLOUND2", Kind::Keyword},
    Step{"_ClondColor2", Kind::FadedColor},
    Step{"_CloundTex2", Kind::NearestTexture},
    Step{"_CloundSpeed2", Kind::LerpFloat},
    Step{"_SKY_FOG", Kind::Keyword},
    Step{"_SkyFogColor", Kind::LerpColor},
    Step{"_SkyFogCtrl", Kind::LerpFloat},
    Step{"_BUTTOM", Kind::Keyword},
    Step{"_ButtomBrightness", Kind::LerpFloat},
    Step{"_START", Kind::Keyword},
    Step{"_StartTex", Kind::NearestTexture},
    Step{"_StartColor", Kind::LerpColor},
    Step{"_StartPower", Kind::LerpFloat},
    Step{"_Start23_ST", Kind::LerpVector},
    Step{"_StarSpeed", Kind::LerpVector},
    Step{"_CloundHideStar", Kind::LerpFloat},
    Step{"_StartFadeCtrl", Kind::LerpFloat},
    Step{"_SUN_DET", Kind::Keyword},
    Step{"_SunTex", Kind::NearestTextureOnly},
    Step{"_SunDetColor", Kind::NearestColor},
};

// The order matters: the last entry is the fallback that Write picks when neither of the first two
// is enabled.
constexpr std::array<const char*, 3> kSunMarks = {"_SUNMARK_NONE", "_SUNMARK_OPEN", "_SUNMARK_INV"};

// The disabling branch is needed because the target keeps its keywords between blends, and one
// left from an earlier section would stay on.
void CopyKeyword(engine::Material& target, const engine::Material& nearest, const char* keyword) {
    if (nearest.IsKeywordEnabled(keyword))
        target.EnableKeyword(keyword);
    else
        target.DisableKeyword(keyword);
}

}  // namespace

SkyMaterialBlend::SkyMaterialBlend() {
    for (const Step& step : kSteps) {
        // Keyword steps get an id as well, though Write does not read it, to keep the list aligned
        // with the table.
        m_ids.push_back(engine::Shader::PropertyToID(step.name));
        m_scaleOffsetIds.push_back(step.kind == Kind::NearestTexture
                                       ? engine::Shader::PropertyToID(std::string(step.name) + "_ST")
                                       : 0);
    }
}

void SkyMaterialBlend::Write(engine::Material& target, const SkyBlendPosition& at) const {
    const engine::Material& a = *at.from;
    const engine::Material& b = *at.to;
    // The switch comes at the midpoint: t1 = 0.49 still takes textures and keywords from `a`, 0.5
    // takes them from `b`.
    const engine::Material& nearest = at.t1 < 0.5f ? a : b;
    const float t = std::clamp(at.t1, 0.0f, 1.0f);
    for (size_t i = 0; i < kSteps.size(); ++i) {
        const int32_t id = m_ids[i];
        switch (kSteps[i].kind) {
            case Kind::LerpColor:
                target.SetColor(id, core::Color::Lerp(a.GetColor(id), b.GetColor(id), t));
                break;
            case Kind::LerpFloat:
                // For example, 2 and 6 at t = 0.25 give 2 + 4 × 0.25 = 3.
                target.SetFloat(id, a.GetFloat(id) + (b.GetFloat(id) - a.GetFloat(id)) * t);
                break;
            case Kind::LerpVector:
                target.SetVector(id, core::Vector4::Lerp(a.GetVector(id), b.GetVector(id), t));
                break;
            case Kind::Keyword:
                CopyKeyword(target, nearest, kSteps[i].name);
                break;
            case Kind::FadedColor: {
                core::Color faded = nearest.GetColor(id);
                // The section's own alpha is replaced, not multiplied, so it has no effect on the
                // result.
                faded.a = at.cloudAlpha;
                target.SetColor(id, faded);
                break;
            }
            case Kind::NearestTexture: {
                target.SetTexture(id, core::Ref<engine::Texture>(nearest.GetTexture(id)));
                // Scale and offset travel with the texture; otherwise the new one would be drawn
                // with the previous section's tiling.
                target.SetVector(m_scaleOffsetIds[i], nearest.GetVector(m_scaleOffsetIds[i]));
                break;
            }
            case Kind::NearestTextureOnly:
                target.SetTexture(id, core::Ref<engine::Texture>(nearest.GetTexture(id)));
                break;
            case Kind::NearestColor:
                target.SetColor(id, nearest.GetColor(id));
                break;
        }
    }
    // The search stops one short of the end, so a miss yields the last entry, not the end
    // iterator, and dereferencing is valid. If both of the first two are enabled, the earlier one
    // wins.
    const auto enabled = std::find_if(kSunMarks.begin(), kSunMarks.end() - 1,
                                      [&](const char* mark) { return nearest.IsKeywordEnabled(mark); });
    for (const char* mark : kSunMarks) {
        // This compares pointers, not text, which works because both sides come from the same
        // array.
        if (mark == *enabled)
            target.EnableKeyword(mark);
        else
            target.DisableKeyword(mark);
    }
}

}  // namespace tarvix::world
