/*
 * Turns a bone by way of two shared helper transforms, so that the bone's own axis layout never
 * enters the aiming maths. LateUpdate poses both helpers afresh from the bone, asks TurnedForward
 * for the limited direction, and copies the result back. Since nothing is carried over between
 * calls, instances can take turns with the same pair.
 */
#include "world/cameras/LookAtTarget.hpp"

#include <algorithm>
#include <cmath>

#include "platform/engine/GameObject.hpp"

namespace tarvix::world {

TARVIX_DEFINE_TYPE(LookAtTarget, "LookAtTarget", engine::ScriptBehaviour)
TARVIX_DEFINE_ENUM(BONE_TYPE, "BONE_TYPE", {"Autodesk3dsMAX", 0})

namespace {

constexpr float kDegrees = 57.29578f;
constexpr float kRadians = 1 / kDegrees;

// The two shared helpers, H1 and H2.
struct Helpers {
    core::Ref<engine::Transform> temp;   // H1
    core::Ref<engine::Transform> temp2;  // H2
};

Helpers& helpers() {
    static Helpers state;
    return state;
}

engine::Transform& helper(core::Ref<engine::Transform>& slot) {
    // The static slot can outlive the scene object it refers to, so a destroyed helper is replaced
    // as well as one never made.
    if (!engine::EngineObject::IsAlive(slot.get())) {
        auto object = core::MakeRef<engine::GameObject>("LookAtTarget");
        object->SetHideFlags(engine::hide_flags::kHideAndDoNotSave);
        slot = core::Ref<engine::Transform>(object->GetTransform());
    }
    return *slot;
}

core::Vector3 horizontal(const core::Vector3& v) { return core::Vector3(v.x, 0, v.z).Normalized(); }

}  // namespace

float LookAtTarget::AngleSigned(const core::Vector3& a, const core::Vector3& b, const core::Vector3& n) {
    return std::atan2(core::Vector3::Dot(n, core::Vector3::Cross(a, b)), core::Vector3::Dot(a, b)) * kDegrees;
}

void LookAtTarget::ResetForTests() { helpers() = Helpers{}; }

float LookAtTarget::Yaw(const core::Vector3& u) const {
    const float a = std::acos(std::clamp(u.z, -1.0f, 1.0f));
    // The limit applies before the sine scaling, and u.x also supplies the sign. With a limit of
    // 60, a target 30 degrees to the side gives 30 * 0.5 = 15 degrees, and one at 90 gives 60 * 1
    // = 60.
    return std::min(a, RotationLimit.y * kRadians) * u.x * kDegrees;
}

void LookAtTarget::LateUpdate() {
    if (!engine::EngineObject::IsAlive(bone.get()) || !engine::EngineObject::IsAlive(target.get())) return;
    engine::Transform& h1 = helper(helpers().temp);
    engine::Transform& h2 = helper(helpers().temp2);
    const core::Vector3 bonePosition = bone->Position();
    h1.SetPosition(bonePosition);
    h1.LookAt(bonePosition + bone->Up(), core::Vector3::Up());
    const core::Vector3 f0 = h1.Forward();
    // H2 may still be H1's child from an earlier call and move with it, so its pose is set after
    // H1's.
    h2.SetPosition(bonePosition);
    h2.SetRotation(bone->Rotation());
    // Keeping the world pose stores the bone's rotation relative to H1, which H2 then carries
    // through H1's turn.
    h2.SetParent(&h1, true);
    const core::Vector3 p = target->Position() + core::Vector3(0, yOffset, 0);
    h1.SetForward(TurnedForward(h1, p, h1.Position(), f0));
    bone->SetRotation(h2.Rotation());
}

core::Vector3 LookAtTarget::TurnedForward(engine::Transform& h1, core::Vector3 p, const core::Vector3& t,
                                          const core::Vector3& f0) const {
    if (yRotOnly) {
        const float yaw = Yaw(horizontal(h1.InverseTransformDirection((p - t).Normalized())));
        return core::Quaternion::AngleAxis(yaw, core::Vector3::Up()) * f0;
    }
    const float h = std::hypot(p.x - t.x, p.z - t.z);
    const float dy = p.y - t.y;
    const float limit = RotationLimit.x * kRadians;
    // With a limit of 30 degrees and h = 10, a target 8 above (about 38.7 degrees) is lowered to
    // 10 * atan(0.5236), about 4.82 above.
    if (dy != 0 && std::atan(std::abs(dy) / h) > limit)
        p.y = t.y + h * std::atan(limit) * (dy < 0 ? -1.0f : 1.0f);
    const core::Vector3 l = h1.InverseTransformPoint(p);
    const float yaw = Yaw(horizontal(l));
    const core::Vector3 q = core::Quaternion::AngleAxis(yaw, core::Vector3::Up()) * core::Vector3::Forward() *
                            std::hypot(l.x, l.z);
    const core::Vector3 w = h1.TransformPoint(q);
    // Only x and z come from the turned point; the height is that of the clamped p.
    return core::Vector3(w.x - t.x, p.y - t.y, w.z - t.z).Normalized();
}

}  // namespace tarvix::world
