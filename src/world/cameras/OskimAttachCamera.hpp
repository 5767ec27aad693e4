// OskimAttachCamera: the camera rig that follows a target at a fixed offset, placed by scene data.
#pragma once

#include <string>

#include "world/cameras/CameraRig.hpp"

namespace tarvix::world {

// The late step runs every frame: non-playing animations are told to stop; with a target, the
// queued steps apply and the rig follows the target's position plus the offset (snap, shake or
// ease); the camera's field of view eases towards the requested one; the eased turn runs. Clips
// play only when already in a clip map: this rig loads none. Main thread only.
class OskimAttachCamera final : public CameraRig {
    TARVIX_OBJECT(OskimAttachCamera)

public:
    OskimAttachCamera() = default;

    // Stores the target and keeps the rig's current placement relative to it.
    void SetTarget(engine::Transform* newTarget);
    void SetTargetRootOffset(const core::Vector3& offset) { yOffsetVector = offset; }
    // Queues a step unless the angle is 0 or the rig's own animation plays.
    void Rotate(int32_t axis, float angle, int32_t space);
    void PlayAnimation(engine::Animation* anim, const std::string& abName, const std::string& animName);
    void PlayCameraAnimation(const std::string& abName, const std::string& animName);
    void PlayRootCameraAnimation(const std::string& abName, const std::string& animName);
    void AddBloomEffect() {}

    core::Ref<engine::Transform> target;          // the followed object
    core::Ref<engine::Animation> _rootAnimation;  // the rig object's own animation
    float fov_speed = 0;                          // field-of-view smoothing velocity

protected:
    void Awake() override;
    void LateUpdate() override;
};

}  // namespace tarvix::world
