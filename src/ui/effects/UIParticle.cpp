/*
 * Swaps the materials of particle renderers under a UI mask for copies that can clip to a
 * rectangle, and swaps them back when no mask applies. The first enable collects the renderers and
 * fills m_List, the record that later steps read; further enables only choose which of the two
 * materials to show. FindMask makes that choice: with a mask, its corners go into the copies
 * before they are assigned. Corners are read once per call, so a mask that moves afterwards needs
 * ResetMask. ClearAll empties m_List for good, because the set-up does not run again.
 */
#include "ui/effects/UIParticle.hpp"

#include <array>
#include <string>

#include "platform/engine/EngineLog.hpp"
#include "platform/engine/assets/Shader.hpp"
#include "platform/uikit/Canvas.hpp"
#include "platform/uikit/Mask.hpp"
#include "platform/uikit/RectMask.hpp"
#include "shell/boot/GameManager.hpp"
#include "shell/facade/Facade.hpp"
#include "shell/settings/ManagerName.hpp"

namespace tarvix::ui {

TARVIX_DEFINE_TYPE(UIParticle, "UIParticle", engine::ScriptBehaviour)

namespace {

// Sentinel meaning that no id has been requested yet, so the lookup by name waits for the first
// GetMaskIdForShader after start or ResetStatics.
constexpr int32_t kMaskIdUnset = -99;
int32_t g_maskId = kMaskIdUnset;  // the property id of "_Mask" once requested

struct ShaderSwap {
    std::string_view from;  // shader of the renderer's material
    std::string_view to;    // shader of the mask-aware copy
};

// Names are compared whole and exactly. The last two rows map a shader to itself, so a material
// that already uses it still gets a private copy, and the mask corners are not written into
// baseMat.
constexpr std::array<ShaderSwap, 8> kShaderSwaps{{
    {"Particles/Additive", "Brannoc/UIParticlesAdditive"},
    {"Legacy Shaders/Particles/Additive", "Brannoc/UIParticlesAdditive"},
    {"Particles/Alpha Blended", "Brannoc/UIParticlesAlphaBlend"},
    {"Legacy Shaders/Particles/Alpha Blended", "Brannoc/UIParticlesAlphaBlend"},
    {"Brannoc/XuLieAddDefault", "Brannoc/XuLieAdd"},
    {"Brannoc/XuLieAlphaDefault", "Brannoc/XuLieAlpha"},
    {"Brannoc/UIParticlesAdditive", "Brannoc/UIParticlesAdditive"},
    {"Brannoc/UIParticlesAlphaBlend", "Brannoc/UIParticlesAlphaBlend"},
}};

// The shader the script shader callback answers for `name`, or null.
core::Ref<engine::Shader> LookUpShader(const std::string& name) {
    // A missing manager and an answer that is not a shader both end as null, which
    // SetDefalutMaterial logs before it moves on to the next renderer.
    auto* game = shell::AppFacade::Instance().GetManager<shell::GameManager>(shell::ManagerName::Game);
    if (!game) return nullptr;
    return core::Ref<engine::Shader>(dynamic_cast<engine::Shader*>(game->GetLuaShader(name).AsObject()));
}

}  // namespace

int32_t UIParticle::GetMaskIdForShader() {
    if (g_maskId == kMaskIdUnset) g_maskId = engine::Shader::PropertyToID("_Mask");
    return g_maskId;
}

void UIParticle::ResetStatics() { g_maskId = kMaskIdUnset; }

// The returned view points into the literals of the table, so it stays valid after the call.
std::string_view UIParticle::MaskShaderFor(std::string_view shaderName) {
    for (const ShaderSwap& swap : kShaderSwaps)
        if (swap.from == shaderName) return swap.to;
    return {};
}

void UIParticle::ResetMask(engine::GameObject& go) {
    // Disabled instances are skipped because OnDisable has put their base materials back; updating
    // them would show the copies again.
    for (const core::Ref<engine::Component>& found : go.GetComponentsInChildren(StaticType()))
        if (auto* particle = static_cast<UIParticle*>(found.get()); particle->IsActiveAndEnabled())
            particle->ResetMask();
}

void UIParticle::ClearAll() {
    // Only the copies are destroyed, since this component created them; baseMat is left alone.
    for (MatEntry& entry : m_List)
        if (engine::EngineObject::IsAlive(entry.customMat.get()))
            engine::EngineObject::DestroyImmediate(entry.customMat.get());
    m_List.clear();
}

void UIParticle::SetDefalutMaterial() {
    for (const core::Ref<engine::Component>& found :
         GetGameObject()->GetComponentsInChildren(engine::ParticleSystemRenderer::StaticType()))
        renders.emplace_back(static_cast<engine::ParticleSystemRenderer*>(found.get()));
    for (const core::Ref<engine::ParticleSystemRenderer>& render : renders) {
        // The entry is added before any test, so a renderer without a usable shader still has one.
        // Its customMat stays null, and UpdateMaterial passes over it.
        MatEntry& entry = m_List.emplace_back();
        entry.render = render;
        entry.count = 1;
        entry.baseMat = core::Ref<engine::Material>(render->GetMaterial());
        if (!entry.baseMat) continue;
        std::string_view mapped = MaskShaderFor(entry.baseMat->ShaderName());
        if (mapped.empty()) continue;
        core::Ref<engine::Shader> shader = LookUpShader(std::string(mapped));
        if (!shader) {
            engine::EngineLog::LogError("can find shader on UIParticle , shader path = " +
                                        std::string(mapped));
            continue;
        }
        // The shader is changed on the copy, so baseMat keeps its own for RestoreMaterials.
        entry.customMat = core::MakeRef<engine::Material>(*entry.baseMat);
        entry.customMat->SetShader(shader);
    }
}

engine::RectTransform* UIParticle::FindMask() const {
    for (engine::Transform* level = GetTransform(); level; level = level->Parent()) {
        const engine::GameObject& object = *level->GetGameObject();
        // The canvas test comes first, so a mask on the same object as the canvas does not count.
        if (object.GetComponent<uikit::Canvas>()) return nullptr;
        if (object.GetComponent<uikit::Mask>() || object.GetComponent<uikit::RectMask>())
            return dynamic_cast<engine::RectTransform*>(level);
    }
    return nullptr;
}

void UIParticle::UpdateMaterial() {
    engine::RectTransform* mask = FindMask();
    // Without a mask this returns early and the renderers keep whatever they show; only
    // RestoreMaterials brings the base materials back.
    if (renders.empty() || m_List.empty() || !mask) return;
    const std::array<core::Vector3, 4> corners = mask->GetWorldCorners();
    for (MatEntry& entry : m_List) {
        if (!entry.customMat || !engine::EngineObject::IsAlive(entry.render.get())) continue;
        // Two opposite corners give the limits: corners 0 and 2 at (1, 2) and (5, 4) give a range
        // of 1 to 5 in x and 2 to 4 in y.
        entry.customMat->SetFloat("_MinX", corners[0].x);
        entry.customMat->SetFloat("_MinY", corners[0].y);
        entry.customMat->SetFloat("_MaxX", corners[2].x);
        entry.customMat->SetFloat("_MaxY", corners[2].y);
        entry.render->SetMaterial(entry.customMat);
    }
}

void UIParticle::RestoreMaterials() {
    for (MatEntry& entry : m_List) {
        if (!entry.baseMat || !engine::EngineObject::IsAlive(entry.render.get())) continue;
        entry.render->SetMaterial(entry.baseMat);
        // Set inside the loop, so the flag changes only when at least one live renderer got its
        // base material back.
        CurMatIsDefault = true;
    }
}

void UIParticle::OnEnable() {
    if (!m_setUp) {
        m_setUp = true;
        SetDefalutMaterial();
    }
    if (FindMask()) {
        // Cleared before the copies go on, which tells OnDisable that there is something to
        // restore.
        CurMatIsDefault = false;
        UpdateMaterial();
    } else {
        RestoreMaterials();
    }
}

void UIParticle::OnDisable() {
    if (!CurMatIsDefault) RestoreMaterials();
}

}  // namespace tarvix::ui
