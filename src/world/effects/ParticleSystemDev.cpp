/*
 * Scales the playback speed of the particle systems and animations below an object by one factor.
 * The first change of speed makes Init record every original speed; ChangeSpeed then multiplies
 * those records by _speed.
 */
#include "world/effects/ParticleSystemDev.hpp"

#include "platform/engine/GameObject.hpp"

namespace tarvix::world {

TARVIX_DEFINE_TYPE(ParticleSystemDev, "ParticleSystemDev", engine::ScriptBehaviour)

void ParticleSystemDev::Init() {
    // The records must be taken only once, before any scaling. Taken again at factor 2, they would
    // hold doubled speeds and the factor would compound.
    if (bIsInit) return;
    bIsInit = true;
    engine::GameObject* object = GetGameObject();
    for (const core::Ref<engine::Component>& found :
         object->GetComponentsInChildren(engine::ParticleSystem::StaticType(), true)) {
        auto* system = static_cast<engine::ParticleSystem*>(found.get());
        particleSystems.emplace_back(system);
        // Pushed together with the system, since ChangeSpeed pairs the two lists by index.
        particleSystemSpeed.push_back(system->Speed());
    }
    for (const core::Ref<engine::Component>& found :
         object->GetComponentsInChildren(engine::Animation::StaticType(), true)) {
        auto* animation = static_cast<engine::Animation*>(found.get());
        const engine::AnimationClip* clip = animation->Clip();
        // An animation without a default clip has no state name to record and is left out.
        if (!engine::EngineObject::IsAlive(clip)) continue;
        animationStateDict.push_back(
            {{core::Ref<engine::Animation>(animation), clip->Name()}, animation->StateSpeed(clip->Name())});
    }
}

void ParticleSystemDev::SetSpeed(float speed) {
    if (speed == _speed) return;
    _speed = speed;
    ChangeSpeed();
}

void ParticleSystemDev::ChangeSpeed() {
    Init();
    // Always from the recorded speed: a system recorded at 1.5 runs at 3 for factor 2, then at
    // 0.75 for factor 0.5. Destroyed systems are skipped but stay listed, so the indexes still
    // match.
    for (size_t i = 0; i < particleSystems.size(); ++i)
        if (engine::EngineObject::IsAlive(particleSystems[i].get()))
            particleSystems[i]->SetSpeed(_speed * particleSystemSpeed[i]);
    for (const AnimationStateSpeed& entry : animationStateDict)
        if (engine::EngineObject::IsAlive(entry.key.animation.get()))
            entry.key.animation->SetStateSpeed(entry.key.state, _speed * entry.speed);
}

void ParticleSystemDev::OnDestroy() {
    particleSystems.clear();
    particleSystemSpeed.clear();
    animationStateDict.clear();
}

}  // namespace tarvix::world
