/*
 * Holds the movement shared by camera rigs: queued turns, eased rotation, following a goal
 * position, shaking and clip playback. The rig moves through its own transform, while SetCamera
 * supplies the camera, its transform and its animation component. A derived class calls the
 * protected steps from its late update, as AttachCamera does: ApplyQueuedSteps, Follow, then
 * EaseTurn. Shock and SetTargetRot only record state and a start time on the scaled clock, which
 * Follow and EaseTurn evaluate in later calls.
 */
#include "world/cameras/CameraRig.hpp"

#include <algorithm>
#include <cmath>
#include <limits>

#include "platform/core/Damping.hpp"
#include "platform/core/Exception.hpp"
#include "platform/engine/GameObject.hpp"
#include "platform/engine/Time.hpp"
#include "shell/util/Util.hpp"

namespace tarvix::world {

TARVIX_DEFINE_TYPE(CameraRig, "CameraRig", engine::ScriptBehaviour)

namespace {

using engine::EngineObject;

// Degrees a queued turn covers per second.
constexpr float kQueuedTurnSpeed = 45;

}  // namespace

void CameraRig::HandleAttached() {
    ScriptBehaviour::HandleAttached();
    tf = core::Ref<engine::Transform>(GetTransform());
}

void CameraRig::Awake() {
    // The limits must be set before ResetXAngleParam, which clamps with them. The flag set below
    // makes the first Follow that has a distance to cover jump to its goal.
    SetCameraAngleXLimit(10, 80);
    initPos = tf->Position();
    immediateToTarget = true;
    ResetXAngleParam();
}

void CameraRig::SetCamera(engine::Camera* cam) {
    // A null or destroyed camera leaves the earlier one in place.
    if (!EngineObject::IsAlive(cam)) return;
    camera = core::Ref<engine::Camera>(cam);
    engine::GameObject* object = cam->GetGameObject();
    _animation = core::Ref<engine::Animation>(object->GetComponent<engine::Animation>());
    // An animation component already on the camera is reused; one is added only when none exists.
    if (!_animation) _animation = object->AddComponent<engine::Animation>();
    _transform = core::Ref<engine::Transform>(cam->GetTransform());
    target_fov = cam->FieldOfView();
}

void CameraRig::Shock(const core::Vector3& rot, float amp, float freq, float time) {
    m_shock_start_time = engine::Time::ScaledTime();
    // The shake runs along one line: the forward axis turned by the given Euler angles.
    m_shock_dir = core::Quaternion::Euler(rot) * core::Vector3::Forward();
    m_shock_amp = amp;
    m_shock_freq = freq;
    m_shock_time = time;
}

void CameraRig::SetTargetRot(const core::Vector3& rot, float time) {
    target_rot = core::Quaternion::Euler(rot.x, rot.y, 0);
    target_rot_begin = tf->Rotation();
    target_rot_set_time = engine::Time::ScaledTime();
    // NaN stands for "no duration given" and derives one from the angle: 90 degrees at 45 per
    // second take 2 seconds. A given time of 0.001 or less becomes 0.002, because EaseTurn ignores
    // durations up to 0.001.
    if (std::isnan(time))
        target_rot_duration = core::Quaternion::Angle(target_rot_begin, target_rot) / kQueuedTurnSpeed;
    else
        target_rot_duration = time > 0.001f ? time : 0.002f;
}

void CameraRig::RotateToDest(float angleX, float angleY) {
    const core::Vector3 euler = tf->EulerAngles();
    tf->SetEulerAngles({ClampPitch(angleX), angleY, euler.z});
    // The target follows the jump, so EaseTurn finds the rig already there and does not turn it
    // back to an older target.
    target_rot = tf->Rotation();
}

void CameraRig::SetCameraRotY(int32_t y) {
    const core::Vector3 euler = tf->EulerAngles();
    tf->SetEulerAngles({euler.x, static_cast<float>(y), euler.z});
}

void CameraRig::SetCameraAngleXLimit(float min, float max) {
    m_angleXLimitMin = min;
    m_angleXLimitMax = max;
}

void CameraRig::ResetXAngleParam() {
    // Zero means no pitch step has been recorded, so the rig keeps its present pitch.
    if (shell::Util::IsZero(lastEulerXAngle)) return;
    const core::Vector3 euler = tf->EulerAngles();
    tf->SetEulerAngles({ClampPitch(lastEulerXAngle), euler.y, euler.z});
}

void CameraRig::ResetPos() {
    if (!EngineObject::IsAlive(_transform.get()))
        throw core::Exception(core::ExceptionKind::NullReference, "ResetPos needs a camera (SetCamera)");
    _transform->SetLocalPosition(core::Vector3::Zero());
    _transform->SetLocalRotation(core::Quaternion::Identity());
}

void CameraRig::UpdateFov() {
    if (EngineObject::IsAlive(camera.get())) target_fov = camera->FieldOfView();
}

void CameraRig::ResetInitParam() {
    const CameraParam param = cameraParam.value_or(CameraParam{});
    target_fov = param.fieldOfView;
    tf->SetEulerAngles(param.rotation);
    target_rot = core::Quaternion::Euler(param.rotation);
    immediateToTarget = true;
    // Runs last so that a recorded pitch, clamped to the limits, overrides the one just set from
    // the parameters.
    ResetXAngleParam();
}

// Gives the yaw of the configured parameters, or of their defaults, not the rig's present yaw.
float CameraRig::GetEulerAngles() const { return cameraParam.value_or(CameraParam{}).rotation.y; }

void CameraRig::SetLogicForceFollow(bool force) {
    (void)force;
    logic_force_follow = true;
}

// A limit of 0 switches that side off. With 10 and 80, a pitch of 5 becomes 10 and 85 becomes 80;
// with 0 and 80, the 5 stays.
float CameraRig::ClampPitch(float v) const {
    if (m_angleXLimitMin != 0 && v < m_angleXLimitMin) return m_angleXLimitMin;
    if (m_angleXLimitMax != 0 && v > m_angleXLimitMax) return m_angleXLimitMax;
    return v;
}

void CameraRig::QueueStep(int32_t axis, float angle, int32_t space) {
    if (angle == 0) return;
    // The axis number is not checked here; anything but 1 or 2 is queued and then skipped when the
    // steps are applied.
    cameraRotateInfos.push_back({static_cast<CameraRotateInfo::Axis>(axis), angle, space});
}

void CameraRig::ApplyQueuedSteps() {
    if (cameraRotateInfos.empty()) return;
    if (!bDisableRotate) {
        const std::vector<CameraRotateInfo> steps = cameraRotateInfos;
        for (const CameraRotateInfo& step : steps) {
            // The angles are read again for each step, so steps add up: two yaw steps of 10 turn
            // the rig by 20.
            core::Vector3 euler = tf->EulerAngles();
            if (step.axis == CameraRotateInfo::Axis::eX) {
                euler.x = ClampPitch(euler.x + step.changeAngle);
                // Remembers the pitch after clamping, for ResetXAngleParam to restore.
                lastEulerXAngle = euler.x;
            } else if (step.axis == CameraRotateInfo::Axis::eY) {
                euler.y += step.changeAngle;
            } else {
                continue;
            }
            tf->SetEulerAngles(euler);
        }
        SetTargetRot(tf->EulerAngles(), std::numeric_limits<float>::quiet_NaN());
    }
    // The queue is emptied even while rotation is disabled, so those steps are dropped rather than
    // applied later.
    cameraRotateInfos.clear();
}

// A zero in one of the four values means no shake; Follow ends a shake by clearing them all.
bool CameraRig::ShakeSet() const {
    return m_shock_start_time != 0 && m_shock_time != 0 && m_shock_freq != 0 && m_shock_amp != 0;
}

void CameraRig::Snap(const core::Vector3& goal) {
    // Clears the damping speed so that later smoothing starts from rest instead of carrying on the
    // old motion.
    velocity = core::Vector3::Zero();
    tf->SetPosition(goal);
    immediateToTarget = false;
}

void CameraRig::Follow(const core::Vector3& goal, float now) {
    const float distance = (tf->Position() - goal).Magnitude();
    // A rig already at its goal needs no work unless a shake is set, which has to move it away
    // from there.
    if (!(distance > 0.001f || ShakeSet())) return;
    // force_follow lets the rig glide in from beyond follow_dis_max instead of jumping. It ends
    // once the rig is within that distance.
    if (distance < follow_dis_max) force_follow = false;
    if (immediateToTarget || (distance >= follow_dis_max && !force_follow)) return Snap(goal);
    const float t = now - m_shock_start_time;
    if (t < m_shock_time) {
        const float wave = std::sin(t * m_shock_freq * 6.2831855f);
        // A sine wave whose height falls evenly to zero over the shake. With amplitude 2,
        // frequency 1 and time 1, at t = 0.25 the sine is 1 and the height 1.5. The offset starts
        // from the goal, not the present position, so offsets do not pile up.
        tf->SetPosition(goal + m_shock_dir * (wave * (m_shock_amp - t * m_shock_amp / m_shock_time)));
        return;
    }
    if (logic_force_follow)
        Snap(goal);
    else
        tf->SetPosition(
            core::SmoothDamp(tf->Position(), goal, velocity, smooth_time, engine::Time::DeltaTime()));
    // Reached only when no shake is running; clearing the values makes ShakeSet false, so the
    // early exit works again.
    m_shock_start_time = m_shock_time = m_shock_amp = m_shock_freq = 0;
}

void CameraRig::EaseTurn(float now) {
    if (target_rot_duration <= 0.001f) return;
    const core::Quaternion current = tf->Rotation();
    if (current == target_rot || core::Quaternion::Angle(current, target_rot) <= 0) return;
    const float r = std::clamp((now - target_rot_set_time) / target_rot_duration, 0.0f, 1.0f);
    // The curve starts and ends gently: a quarter of the time covers about 0.156 of the turn, and
    // half covers half. Because r is clamped, a late frame lands on the target instead of passing
    // it.
    tf->SetRotation(core::Quaternion::Slerp(target_rot_begin, target_rot, 3 * r * r - 2 * r * r * r));
}

bool CameraRig::PlayCached(engine::Animation& anim, const ClipMap& map, const std::string& animName) {
    auto it = map.find(animName);
    // A destroyed clip counts as missing, so the caller goes on to load.
    if (it == map.end() || !EngineObject::IsAlive(it->second.get())) return false;
    PlayClip(anim, *it->second);
    return true;
}

void CameraRig::PlayClip(engine::Animation& anim, engine::AnimationClip& clip) {
    anim.SetClip(core::Ref<engine::AnimationClip>(&clip));
    // Rewinds first, so that playing the same clip again starts from its beginning.
    anim.SetStateTime(clip.Name(), 0);
    anim.Play();
}

}  // namespace tarvix::world
