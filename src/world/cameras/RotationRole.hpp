// RotationRole: turns its object about the vertical axis by pointer or touch drags.
#pragma once

#include "platform/core/Vector3.hpp"
#include "platform/engine/ScriptBehaviour.hpp"

namespace tarvix::world {

// Every frame, on the platform the application reports: on Android and iOS a first touch moving
// sideways turns the yaw by dx * -30 * frame time; elsewhere, while the primary mouse button is
// held, by frame time * (pointer x - last pointer x) * -3. Frame time is the game delta. Main
// thread only.
class RotationRole final : public engine::ScriptBehaviour {
    TARVIX_OBJECT(RotationRole)

public:
    RotationRole() = default;

    core::Vector3 mousePos{};  // last pointer position, screen pixels
    float rot = 0;             // degrees of yaw

private:
    void Update() override;
    void FollowMouse();
    void FollowTouch();
};

}  // namespace tarvix::world
