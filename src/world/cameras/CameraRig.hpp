// CameraRig: what the battle and field camera rigs share: queued pitch and yaw steps with the pitch
// clamp, the shake, the snap-or-ease follow, the eased turn and the per-bundle clip maps.
#pragma once

#include <map>
#include <optional>
#include <string>
#include <vector>

#include "platform/core/Quaternion.hpp"
#include "platform/core/Vector3.hpp"
#include "platform/engine/Animation.hpp"
#include "platform/engine/Camera.hpp"
#include "platform/engine/ScriptBehaviour.hpp"
#include "platform/engine/Transform.hpp"
#include "world/cameras/CameraParam.hpp"

namespace tarvix::world {

// Times are game seconds. Each rig runs its own late step from these pieces. Main thread only.
class CameraRig : public engine::ScriptBehaviour {
    TARVIX_OBJECT(CameraRig)

public:
    using ClipMap = std::map<std::string, core::Ref<engine::AnimationClip>>;

    // Ignored for null; takes the camera object's animation (added when missing) and transform, and
    // the camera's field of view as the requested one.
    void SetCamera(engine::Camera* cam);
    // Starts a shake now along the forward axis turned by the Euler angles `rot`.
    void Shock(const core::Vector3& rot, float amp, float freq, float time);
    // Starts an eased turn towards (rot.x, rot.y, 0): 0.002 s for a time up to 0.001, the time
    // above it, and the angle / 45 s for a time that is not a number.
    void SetTargetRot(const core::Vector3& rot, float time);
    void RotateToDest(float angleX, float angleY);
    void SetCameraRotY(int32_t y);
    void SetCameraAngleXLimit(float min, float max);
    void ResetXAngleParam();
    // Needs a camera: fails with a null reference without one.
    void ResetPos();
    void SetTargetFov(float fov) { target_fov = fov; }
    void UpdateFov();
    void SetTargetRootOffY(float y) { yOffsetVector.y = y; }
    void SetLockTargetId(uint32_t id) { lockTargetId = id; }
    void SetDesPos(const core::Vector3& pos) { destPos = pos; }
    // Reads cameraParam; an unset one reads as a CameraParam with its initial values.
    void ResetInitParam();
    float GetEulerAngles() const;
    // Sets logic_force_follow to true whatever `force` is (scripts clear it through the field).
    void SetLogicForceFollow(bool force);
    void DisableRotate() { bDisableRotate = true; }

    // The pitch clamp: the minimum below it, the maximum above it, a bound of 0 switched off.
    float ClampPitch(float v) const;

    bool immediateToTarget = true;                    // the next follow step snaps
    float follow_dis_max = 10;                        // beyond this distance the follow snaps
    bool force_follow = false;                        // ease even beyond follow_dis_max; cleared within it
    bool logic_force_follow = true;                   // after a shake, snap back instead of easing
    float smooth_time = 0.2f;                         // seconds, easing time of the follow
    core::Ref<engine::Camera> camera;                 // the rig's camera
    core::Quaternion target_rot{0, 0, 0, 0};          // eased-turn target
    core::Quaternion target_rot_begin{0, 0, 0, 0};    // eased-turn start
    float target_rot_set_time = 0;                    // game seconds, start of the eased turn
    float target_rot_duration = 0;                    // seconds
    float target_fov = 0;                             // degrees, requested field of view
    core::Ref<engine::Transform> tf;                  // the rig
    core::Vector3 velocity{};                         // follow easing velocity
    float m_shock_start_time = 0;                     // game seconds
    float m_shock_time = 0;                           // seconds, shake length
    float m_shock_amp = 0;                            // world units
    float m_shock_freq = 0;                           // Hz
    core::Vector3 m_shock_dir{};                      // unit shake direction
    std::vector<CameraRotateInfo> cameraRotateInfos;  // queued steps
    float m_angleXLimitMin = 0;                       // degrees; 0 switches the bound off
    float m_angleXLimitMax = 0;                       // degrees; 0 switches the bound off
    core::Vector3 yOffsetVector{0, 1, 0};             // target offset
    core::Ref<engine::Animation> _animation;          // the camera object's animation
    core::Ref<engine::Transform> _transform;          // the camera object's transform
    std::map<std::string, ClipMap> clips;             // bundle name -> clip name -> clip
    uint32_t lockTargetId = 0;                        // stored
    core::Vector3 destPos{};                          // stored
    core::Vector3 initPos{};                          // rig position at creation
    std::optional<CameraParam> cameraParam;           // read by the reset queries
    float lastEulerXAngle = 0;                        // degrees, last clamped pitch of a queued step
    bool bDisableRotate = false;                      // queued steps are dropped

protected:
    CameraRig() = default;

    // Takes the rig's transform as soon as the rig joins its object, so that its operations work
    // also on an inactive object, before the creation step.
    void HandleAttached() override;
    // The creation step both rigs share.
    void Awake() override;
    // Queues a step unless the angle is 0.
    void QueueStep(int32_t axis, float angle, int32_t space);
    // Applies the queued steps (unless rotation is disabled, then an eased turn towards the result)
    // and empties the queue.
    void ApplyQueuedSteps();
    // Snaps, shakes about or eases towards `goal`.
    void Follow(const core::Vector3& goal, float now);
    void EaseTurn(float now);
    // Plays the clip cached under `animName` in `map` on `anim`; false when none is cached.
    static bool PlayCached(engine::Animation& anim, const ClipMap& map, const std::string& animName);
    static void PlayClip(engine::Animation& anim, engine::AnimationClip& clip);

private:
    void Snap(const core::Vector3& goal);
    bool ShakeSet() const;
};

}  // namespace tarvix::world
