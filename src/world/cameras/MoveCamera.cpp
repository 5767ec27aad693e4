/*
 * Orbits the object about a target by pointer drag, tracking the summed turn so that it can be
 * limited.
 */
#include "world/cameras/MoveCamera.hpp"

#include "platform/engine/Input.hpp"

namespace tarvix::world {

TARVIX_DEFINE_TYPE(MoveCamera, "MoveCamera", engine::ScriptBehaviour)

void MoveCamera::SetTarget(engine::Transform* target) {
    player = core::Ref<engine::Transform>(target);
    angle = 0;
}

void MoveCamera::Start() { self = core::Ref<engine::Transform>(GetTransform()); }

void MoveCamera::LateUpdate() {
    if (!engine::EngineObject::IsAlive(player.get()) || !engine::Input::GetMouseButton(0)) return;
    if (!self) self = core::Ref<engine::Transform>(GetTransform());
    float a = engine::Input::GetAxis("Mouse X") * turnSpeed;
    angle += a;
    if (angle > maxAngle) {
        // The step is cut by the overshoot so that object and sum stay equal: at angle 14 with a
        // step of 3, the sum 17 becomes 15 and the step 1.
        a -= angle - maxAngle;
        angle = maxAngle;
    } else if (angle < minAngle) {
        a += minAngle - angle;
        angle = minAngle;
    }
    self->RotateAround(player->Position(), core::Vector3::Up(), a);
}

}  // namespace tarvix::world
