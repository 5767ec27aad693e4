/*
 * Turns horizontal drags into yaw, choosing touch or mouse input anew on every frame. Both paths
 * add to rot and write the whole rotation from it, so pitch and roll become 0 on a turn.
 */
#include "world/cameras/RotationRole.hpp"

#include "platform/engine/Application.hpp"
#include "platform/engine/Input.hpp"
#include "platform/engine/Time.hpp"
#include "platform/engine/Transform.hpp"

namespace tarvix::world {

TARVIX_DEFINE_TYPE(RotationRole, "RotationRole", engine::ScriptBehaviour)

void RotationRole::Update() {
    const engine::RuntimePlatform platform = engine::Application::Platform();
    if (platform == engine::RuntimePlatform::Android || platform == engine::RuntimePlatform::IPhonePlayer)
        FollowTouch();
    else
        FollowMouse();
}

void RotationRole::FollowMouse() {
    const core::Vector3 pointer = engine::Input::MousePosition();
    if (engine::Input::GetMouseButton(0)) {
        // At a frame time of 0.02 s, a drag of 50 pixels to the right adds 0.02 * 50 * -3 = -3
        // degrees.
        rot += engine::Time::DeltaTime() * (pointer.x - mousePos.x) * -3;
        GetTransform()->SetEulerAngles({0, rot, 0});
    }
    // Stored even while the button is up, so a new press does not count the movement made before
    // it.
    mousePos = pointer;
}

void RotationRole::FollowTouch() {
    if (engine::Input::TouchCount() < 1) return;
    const engine::Touch touch = engine::Input::GetTouch(0);
    if (touch.phase != engine::TouchPhase::Moved || touch.deltaPosition.x == 0) return;
    rot += touch.deltaPosition.x * -30 * engine::Time::DeltaTime();
    GetTransform()->SetEulerAngles({0, rot, 0});
}

}  // namespace tarvix::world
