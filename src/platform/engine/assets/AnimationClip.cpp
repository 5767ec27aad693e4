/*
 * Records the target and time of a sample without posing anything, and makes named copies of a
 * clip.
 */
#include "platform/engine/assets/AnimationClip.hpp"

#include "platform/engine/GameObject.hpp"
#include "platform/engine/detail/EngineType.hpp"

namespace tarvix::engine {

TARVIX_DEFINE_ENGINE_TYPE(AnimationClip, "Engine.AnimationClip", EngineObject)

void AnimationClip::SampleAnimation(GameObject* target, float seconds) {
    // Held weakly, so sampling does not keep the target alive.
    m_sampledObject = core::WeakRef<EngineObject>(target);
    m_sampledTime = seconds;
}

core::Ref<EngineObject> AnimationClip::CloneObject(Transform*, bool) const {
    auto copy = core::MakeRef<AnimationClip>(Name() + "(Clone)", m_length, m_frameRate);
    // The constructor does not take this flag; the sample record is left empty in the copy.
    copy->m_legacy = m_legacy;
    return copy;
}

}  // namespace tarvix::engine
