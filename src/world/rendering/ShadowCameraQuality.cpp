// ShadowCamera: the material quality swap of the scene, of loaded objects and of actors.
#include <algorithm>
#include <array>

#include "platform/engine/ShaderGlobals.hpp"
#include "shell/boot/GameManager.hpp"
#include "world/character/SwingBone.hpp"
#include "world/rendering/ShadowCamera.hpp"

namespace tarvix::world {

namespace {

// Only compared for equality: OnWaitingUpdate reads it before and after applying a group, and a
// difference tells it that its list iterator may point to an erased entry.
uint64_t g_waitingEdits = 0;  // changes of the loaded objects' queues by registration or removal

// The shader the scripts give for a name; null (assigned as it comes) when they give none.
core::Ref<engine::Shader> ScriptShader(const std::string& name) {
    shell::GameManager* game = shell::GameManager::Instance();
    if (!game) return nullptr;
    return core::Ref<engine::Shader>(dynamic_cast<engine::Shader*>(game->GetLuaShader(name).AsObject()));
}

void SetScriptShader(engine::Material& material, const std::string& name) {
    material.SetShader(ScriptShader(name));
}

// Gives the material the group's wanted shader unless it already has it.
void ApplyWantedShader(engine::Material& material, const ReplaceMaterial& rm, bool isHigh) {
    // Comparing names first spares a script lookup for a material that already has the right
    // shader.
    const std::string& wanted = isHigh ? rm.shaderNew : rm.shaderOld;
    if (!material.GetShader() || material.ShaderName() != wanted) SetScriptShader(material, wanted);
}

// Linear search that returns the container's end when nothing matches. It serves both the vector
// of tables and the list of queues, since both hold pairs with the name first. AddLoadObject
// inserts only after a failed search, which keeps names unique.
template <class Entries>
auto FindNamed(Entries& entries, const std::string& name) {
    return std::find_if(entries.begin(), entries.end(),
                        [&](const auto& entry) { return entry.first == name; });
}

// The raised shaders of a low character shader: the first, then the second without "sam_diffuse",
// then the third when "_SpecRefSmoothnessEmissive" is missing too.
const std::array<const char*, 3>* RaisedCandidates(const std::string& shader) {
    // The third entry is the low shader itself, so a CharacterLow material with neither texture
    // ends where it began and is tried again on the next raise. The combined row ends on a
    // different shader, which is no longer a low one.
    static const std::array<const char*, 3> kLow{"Vrx/Charactors/Char-BRDF", "Brannoc/CharacterPBR",
                                                 "Brannoc/CharacterLow"};
    static const std::array<const char*, 3> kCombineLow{
        "Vrx/Charactors/Char-BRDF-Combine", "Brannoc/CharacterPBRCombine", "Brannoc/CharacterCombine"};
    if (shader == "Brannoc/CharacterLow") return &kLow;
    if (shader == "Brannoc/CharacterCombineLow") return &kCombineLow;
    return nullptr;
}

void RaiseCharacterMaterial(engine::Material& material) {
    const std::array<const char*, 3>* candidates = RaisedCandidates(material.ShaderName());
    if (!candidates) return;
    // Each texture test runs with the candidate shader already assigned. For example, a
    // CharacterCombineLow material without "sam_diffuse" but with "_SpecRefSmoothnessEmissive"
    // stops at "Brannoc/CharacterPBRCombine".
    SetScriptShader(material, (*candidates)[0]);
    if (material.GetTexture(ShadowCamera::CharBRDFDiffuseTexPropName)) return;
    SetScriptShader(material, (*candidates)[1]);
    if (!material.GetTexture("_SpecRefSmoothnessEmissive")) SetScriptShader(material, (*candidates)[2]);
}

void LowerCharacterMaterial(engine::Material& material) {
    // Reverses just the first candidate of the plain row; materials on the other raised shaders
    // are left as they are.
    if (material.ShaderName() != "Vrx/Charactors/Char-BRDF") return;
    // Read and held before the shader changes, because the low shader gets this texture through
    // the main texture slot instead.
    core::Ref<engine::Texture> diffuse(material.GetTexture(ShadowCamera::CharBRDFDiffuseTexPropName));
    SetScriptShader(material, "Brannoc/CharacterLow");
    material.SetMainTexture(diffuse);
    material.SetColor("_Light1Color", ShadowCamera::color1);
    material.SetFloat("_Intensity1", 1);
    material.SetVector("_Light1Direction", ShadowCamera::direction1);
    material.SetColor("_Light2Color", ShadowCamera::color2);
    material.SetFloat("_Intensity2", 2);
    material.SetVector("_Light2Direction", ShadowCamera::direction2);
}

}  // namespace

// Unforced, so each switch costs work only if it differs from the value last applied to this
// instance.
void ShadowCamera::CheckQuality() { OnQualityChangedShadow(false); }

void ShadowCamera::SetScene(const engine::Scene* scene) {
    if (!scene) return;
    sSceneName = scene->Name();
    for (const core::Ref<engine::GameObject>& root : scene->GetRootGameObjects())
        if (root->Name() == "Map" || root->Name() == "Camera")
            FindShadowRecievers(*root, mFilterObjs, mShadowMats, nullptr);
    // Forced because newly collected materials still need their shader even if neither switch has
    // changed. The receivers were collected without a queue, so this pass handles them all at once
    // instead of spreading them over frames.
    OnQualityChangedShadow(true);
}

// The two switches are tracked apart: when only mSceneUseHighMat changes, the camera object is
// left alone and just the materials are redone.
void ShadowCamera::OnQualityChangedShadow(bool bIsForce) {
    if (bIsForce || mSelfSceneUseShadow != mSceneUseShadow) {
        mSelfSceneUseShadow = mSceneUseShadow;
        SetCameraObjectActive(mSceneUseShadow);
    }
    if (!bIsForce && mSelfSceneUseHighMat == mSceneUseHighMat) return;
    mSelfSceneUseHighMat = mSceneUseHighMat;
    std::vector<core::Ref<ReplaceMaterial>> groups;  // script shader calls may change the table
    for (const auto& [key, group] : mShadowMats) groups.push_back(group);
    for (const core::Ref<ReplaceMaterial>& group : groups)
        OnQualityChangeReplaceSceneMaterial(*group, mSelfSceneUseHighMat);
}

void ShadowCamera::OnQualityChangeReplaceSceneMaterial(ReplaceMaterial& rm, bool isHigh) {
    std::vector<core::Ref<MaterialHolder>> holders = rm.mats;  // script shader calls may add holders
    for (const core::Ref<MaterialHolder>& holder : holders) {
        engine::Material* material = holder->material.get();
        if (!engine::EngineObject::IsAlive(material)) continue;
        ApplyWantedShader(*material, rm, isHigh);
        // At low quality, or before the shadow camera exists, the shader swap is all a material
        // gets.
        if (!isHigh || !engine::EngineObject::IsAlive(mCamera.get())) continue;
        // A material without "_IsShadow" counts as a receiver; one that has it must hold exactly
        // 1. With 0 it keeps the shader just applied but gets no shadow textures.
        if (material->HasProperty("_IsShadow") && material->GetFloat("_IsShadow") != 1) continue;
        material->SetTexture("_ShadowFade", mShadowFadeTexture);
        material->SetTexture("_Shadow", core::Ref<engine::Texture>(mCamera->TargetTexture()));
        material->SetFloat("_ShadowStrength", mShadowStrength);
    }
}

// Static, so it has no shadow camera to draw on and swaps shaders only; the shadow textures come
// from an instance's own pass.
void ShadowCamera::OnQualityChangeReplaceLocalMaterial(ReplaceMaterial& rm, bool isHigh) {
    std::vector<core::Ref<MaterialHolder>> holders = rm.mats;  // script shader calls may add holders
    for (const core::Ref<MaterialHolder>& holder : holders)
        if (engine::EngineObject::IsAlive(holder->material.get()))
            ApplyWantedShader(*holder->material, rm, isHigh);
}

// The limit is shared by all queues. With s_LoadPF at 10 and queues of 4 and 9 groups, the first
// frame applies 4 and 6 and erases the first queue, and the next frame applies the remaining 3.
void ShadowCamera::OnWaitingUpdate() {
    if (mWaitingShadowMats.empty()) return;
    _removeList.clear();
    int32_t applied = 0;
    // Shaders come from script calls, which may add or remove loaded objects: after such a change the
    // walk finds its queue again by name (from the start when it is gone), and it holds the group it
    // applies.
    for (auto queue = mWaitingShadowMats.begin(); queue != mWaitingShadowMats.end() && applied < s_LoadPF;) {
        // A copy, because a script call may erase the entry that owns the string while the name is
        // still needed to find the queue again.
        const std::string name = queue->first;
        while (queue != mWaitingShadowMats.end() && !queue->second.empty() && applied < s_LoadPF) {
            core::Ref<ReplaceMaterial> group(queue->second.front()->info);
            // Popped before the group is applied, since the queue itself may be gone once the
            // script calls return.
            queue->second.pop_front();
            const uint64_t edits = g_waitingEdits;
            OnQualityChangeReplaceSceneMaterial(*group, mSelfSceneUseHighMat);
            ++applied;
            if (g_waitingEdits != edits) queue = FindNamed(mWaitingShadowMats, name);
        }
        if (queue == mWaitingShadowMats.end()) {
            // A restart can only follow an applied group, so the limit also bounds the number of
            // restarts.
            queue = mWaitingShadowMats.begin();
            continue;
        }
        if (queue->second.empty()) _removeList.push_back(name);
        ++queue;
    }
    // Erasing waits until the walk is over, so that it cannot invalidate the walk's iterator.
    // After a restart a drained queue may be listed twice; the second search then finds nothing
    // and is skipped.
    for (const std::string& name : _removeList) {
        auto found = FindNamed(mWaitingShadowMats, name);
        if (found != mWaitingShadowMats.end()) mWaitingShadowMats.erase(found);
    }
}

// Duplicates are kept, and RemoveFilterObj erases one entry per call, so a path added twice must
// be removed twice. The filters are passed along when receivers are collected; groups already in a
// table stay there.
void ShadowCamera::AddFilterObj(const std::string& sPath) { mFilterObjs.push_back(sPath); }

void ShadowCamera::RemoveFilterObj(const std::string& sPath) {
    auto found = std::find(mFilterObjs.begin(), mFilterObjs.end(), sPath);
    if (found != mFilterObjs.end()) mFilterObjs.erase(found);
}

// Tables and queues are keyed by object name, so objects with the same name share one table and
// one queue, and removing that name drops the entries of them all.
void ShadowCamera::AddLoadObject(engine::GameObject* obj) {
    if (!engine::EngineObject::IsAlive(obj)) return;
    const std::string& name = obj->Name();
    auto table = FindNamed(mSubShadowMats, name);
    if (table == mSubShadowMats.end()) table = mSubShadowMats.insert(mSubShadowMats.end(), {name, {}});
    auto queue = FindNamed(mWaitingShadowMats, name);
    if (queue == mWaitingShadowMats.end())
        queue = mWaitingShadowMats.insert(mWaitingShadowMats.end(), {name, {}});
    ++g_waitingEdits;
    // Goes into both: the table lets CheckCommonQuality reach the groups on later switch changes,
    // while the queue has OnWaitingUpdate apply them over the coming frames.
    FindShadowRecievers(*obj, mFilterObjs, table->second, &queue->second);
}

// Uses the name the object has now; one renamed since AddLoadObject must be removed by its old
// name through the other overload.
void ShadowCamera::RemoveLoadObj(engine::GameObject* obj) {
    if (engine::EngineObject::IsAlive(obj)) RemoveLoadObj(obj->Name());
}

// Groups still waiting are dropped unapplied, and materials keep the shader they have. The edit
// count rises even when nothing was found, which costs a running OnWaitingUpdate just one extra
// search.
void ShadowCamera::RemoveLoadObj(const std::string& name) {
    auto table = FindNamed(mSubShadowMats, name);
    if (table != mSubShadowMats.end()) mSubShadowMats.erase(table);
    auto queue = FindNamed(mWaitingShadowMats, name);
    if (queue != mWaitingShadowMats.end()) mWaitingShadowMats.erase(queue);
    ++g_waitingEdits;
}

// Applies every table in one go, without the s_LoadPF limit, and leaves the queues as they are.
// Groups still queued are therefore visited again by OnWaitingUpdate, which can add the shadow
// textures.
void ShadowCamera::CheckCommonQuality() {
    if (mSceneUseShadow) {
        engine::ShaderGlobals::EnableKeyword("SHADOW_ON");
    } else {
        engine::ShaderGlobals::DisableKeyword("SHADOW_ON");
    }
    std::vector<core::Ref<ReplaceMaterial>> groups;  // script shader calls may change the tables
    for (const auto& [name, table] : mSubShadowMats)
        for (const auto& [key, group] : table) groups.push_back(group);
    for (const core::Ref<ReplaceMaterial>& group : groups)
        OnQualityChangeReplaceLocalMaterial(*group, mSceneUseHighMat);
}

void ShadowCamera::CheckActorShadowMat(engine::Transform* actor, bool bHigh, bool bShadow, bool bSwingBone) {
    if (engine::EngineObject::IsAlive(actor))
        CheckActorShadowMat(actor->GetGameObject(), bHigh, bShadow, bSwingBone);
}

void ShadowCamera::CheckActorShadowMat(engine::GameObject* actor, bool bHigh, bool bShadow, bool bSwingBone) {
    if (!engine::EngineObject::IsAlive(actor)) return;
    for (const core::Ref<engine::Component>& component :
         actor->GetComponentsInChildren(engine::Renderer::StaticType(), false)) {
        // This is the shared material, so other renderers using it change too. The cast relies on
        // the query having asked for renderers only.
        engine::Material* material = static_cast<engine::Renderer*>(component.get())->SharedMaterial();
        if (!engine::EngineObject::IsAlive(material)) continue;
        if (bHigh) {
            RaiseCharacterMaterial(*material);
        } else {
            LowerCharacterMaterial(*material);
        }
    }
    // Looks at direct children only and stops at the first match; an actor without a "shadow"
    // child is left as it is.
    for (int32_t i = 0; i < actor->GetTransform()->ChildCount(); ++i) {
        engine::GameObject* child = actor->GetTransform()->GetChild(i)->GetGameObject();
        if (child->Name() != "shadow") continue;
        child->SetActive(bShadow);
        break;
    }
    for (const core::Ref<engine::Component>& bone :
         actor->GetComponentsInChildren(SwingBone::StaticType(), false))
        static_cast<SwingBone*>(bone.get())->SetEnabled(bSwingBone);
}

// Covers the statics only: instances keep their last applied switches and scene tables, and the
// "SHADOW_ON" keyword stays as last set.
void ShadowCamera::ResetStatics() {
    mSceneUseHighMat = false;
    mSceneUseShadow = false;
    mSubShadowMats.clear();
    mWaitingShadowMats.clear();
    // Clearing the queues counts as an edit too, so an OnWaitingUpdate in progress searches again
    // instead of using an erased entry.
    ++g_waitingEdits;
    mFilterObjs.clear();
}

}  // namespace tarvix::world
