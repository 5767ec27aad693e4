/*
 * Drives a follow camera from the pieces in CameraRig. Rotate only queues steps; LateUpdate
 * applies them, then follows the target, eases the field of view and runs the eased turn. Clip
 * playback looks up maps that are already filled.
 */
#include "world/cameras/OskimAttachCamera.hpp"

#include "platform/core/Damping.hpp"
#include "platform/engine/GameObject.hpp"
#include "platform/engine/Time.hpp"

namespace tarvix::world {

TARVIX_DEFINE_TYPE(OskimAttachCamera, "OskimAttachCamera", CameraRig)

namespace {

using engine::EngineObject;

void stopUnlessPlaying(engine::Animation* animation) {
    if (EngineObject::IsAlive(animation) && !animation->IsPlaying()) animation->Stop();
}

}  // namespace

void OskimAttachCamera::Awake() {
    engine::GameObject* object = GetGameObject();
    _rootAnimation = core::Ref<engine::Animation>(object->GetComponent<engine::Animation>());
    if (!_rootAnimation) _rootAnimation = object->AddComponent<engine::Animation>();
    CameraRig::Awake();
}

void OskimAttachCamera::SetTarget(engine::Transform* newTarget) {
    target = core::Ref<engine::Transform>(newTarget);
    // The offset is measured once: a rig at (0, 5, -8) and a target at (0, 1, 0) give (0, 4, -8).
    // A null target leaves the old offset in place.
    if (EngineObject::IsAlive(newTarget)) yOffsetVector = tf->Position() - newTarget->Position();
}

void OskimAttachCamera::Rotate(int32_t axis, float angle, int32_t space) {
    // A step asked for during the rig's own animation is dropped, not kept for later.
    if (EngineObject::IsAlive(_rootAnimation.get()) && _rootAnimation->IsPlaying()) return;
    QueueStep(axis, angle, space);
}

void OskimAttachCamera::LateUpdate() {
    const float now = engine::Time::ScaledTime();
    stopUnlessPlaying(_animation.get());
    stopUnlessPlaying(_rootAnimation.get());
    // Without a live target the queue is not emptied, so steps wait until one is set.
    if (EngineObject::IsAlive(target.get())) {
        ApplyQueuedSteps();
        Follow(target->Position() + yOffsetVector, now);
    }
    if (EngineObject::IsAlive(camera.get()) && target_fov != camera->FieldOfView())
        camera->SetFieldOfView(core::SmoothDamp(camera->FieldOfView(), target_fov, fov_speed, smooth_time,
                                                engine::Time::DeltaTime()));
    EaseTurn(now);
}

void OskimAttachCamera::PlayAnimation(engine::Animation* anim, const std::string& abName,
                                      const std::string& animName) {
    // find adds no empty map for an unknown bundle; a missing clip is silently ignored.
    auto map = clips.find(abName);
    if (EngineObject::IsAlive(anim) && map != clips.end()) PlayCached(*anim, map->second, animName);
}

void OskimAttachCamera::PlayCameraAnimation(const std::string& abName, const std::string& animName) {
    PlayAnimation(_animation.get(), abName, animName);
}

void OskimAttachCamera::PlayRootCameraAnimation(const std::string& abName, const std::string& animName) {
    PlayAnimation(_rootAnimation.get(), abName, animName);
}

}  // namespace tarvix::world
