/*
 * Records the local scales of the particle systems below in Awake and applies a screen-dependent
 * factor to them in Start, always from the recorded values.
 */
#include "ui/effects/UIParticleScale.hpp"

#include "platform/engine/GameObject.hpp"
#include "platform/engine/ParticleSystem.hpp"
#include "platform/engine/Screen.hpp"

namespace tarvix::ui {

TARVIX_DEFINE_TYPE(UIParticleScale, "UIParticleScale", engine::ScriptBehaviour)

void UIParticleScale::Awake() {
    for (const core::Ref<engine::Component>& system :
         GetGameObject()->GetComponentsInChildren(engine::ParticleSystem::StaticType(), true))
        scaleDatas.push_back(
            {core::Ref<engine::Transform>(system->GetTransform()), system->GetTransform()->LocalScale()});
}

void UIParticleScale::Start() {
    const float aspect =
        static_cast<float>(engine::Screen::Width()) / static_cast<float>(engine::Screen::Height());
    // A 1024 × 768 screen has aspect 1.3333, so the factor is about 0.75; wide screens get 1, so
    // effects are never enlarged.
    const float factor = aspect < kWideAspect ? aspect / kWideAspect : 1;
    for (const ScaleData& data : scaleDatas)
        if (engine::EngineObject::IsAlive(data.transform.get()))
            data.transform->SetLocalScale(data.beginScale * factor);
}

}  // namespace tarvix::ui
