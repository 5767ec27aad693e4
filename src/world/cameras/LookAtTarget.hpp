// LookAtTarget: turns a bone towards a target within a yaw and an elevation limit.
#pragma once

#include "platform/core/Vector2.hpp"
#include "platform/core/Vector3.hpp"
#include "platform/engine/ScriptBehaviour.hpp"
#include "platform/engine/Transform.hpp"

namespace tarvix::world {

// How a bone's axes are laid out.
enum class BONE_TYPE : int32_t { Autodesk3dsMAX = 0 };  // the bone's up axis points along it

// After all updates of each frame a shared helper H1 is placed on the bone looking along the bone's
// up axis, a second helper H2 takes the bone's pose as H1's child, H1 turns towards the target
// within the limits, and the bone takes H2's rotation. The yaw is min(angle, limit) scaled by the
// sine of the turn, and the elevation clamp uses the arc tangent of its limit: scene-tuned limits
// rely on both. Both helpers are hidden, unsaved scene objects named "LookAtTarget", made on first
// need and shared by every instance. Needs bone and target. Main thread only.
class LookAtTarget final : public engine::ScriptBehaviour {
    TARVIX_OBJECT(LookAtTarget)

public:
    LookAtTarget() = default;

    // The signed angle in degrees from a to b about n.
    static float AngleSigned(const core::Vector3& a, const core::Vector3& b, const core::Vector3& n);
    // Forgets the shared helpers (tests).
    static void ResetForTests();

    BONE_TYPE type = BONE_TYPE::Autodesk3dsMAX;  // the bone's axis layout
    core::Ref<engine::Transform> bone;           // the turned bone
    core::Ref<engine::Transform> target;         // looked at
    core::Vector2 RotationLimit{30, 60};         // degrees: x elevation, y yaw
    bool yRotOnly = false;                       // turn about the vertical only
    float yOffset = 0;                           // added to the target's height

    void LateUpdate() override;

private:
    // H1's forward after the turn towards the point p, from H1's position t.
    core::Vector3 TurnedForward(engine::Transform& h1, core::Vector3 p, const core::Vector3& t,
                                const core::Vector3& f0) const;
    // The yaw in degrees for the horizontal unit direction u in H1's space.
    float Yaw(const core::Vector3& u) const;
};
TARVIX_DECLARE_TYPE(BONE_TYPE);

}  // namespace tarvix::world
