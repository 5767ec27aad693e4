// MoveCamera: turns its object about a target while the primary pointer button is held.
#pragma once

#include "platform/engine/ScriptBehaviour.hpp"
#include "platform/engine/Transform.hpp"

namespace tarvix::world {

// After all updates of each frame, with a target set and the primary button held: the horizontal
// pointer movement times turnSpeed turns the object about the target's vertical axis, the
// accumulated turn kept in [minAngle, maxAngle]. Main thread only.
class MoveCamera final : public engine::ScriptBehaviour {
    TARVIX_OBJECT(MoveCamera)

public:
    MoveCamera() = default;

    // Sets the target and restarts the accumulated turn at 0.
    void SetTarget(engine::Transform* target);

    void Start() override;
    void LateUpdate() override;

    float turnSpeed = 4;                  // degrees per unit of pointer movement
    core::Ref<engine::Transform> player;  // the target turned about
    core::Ref<engine::Transform> self;    // the own transform, taken on the first frame
    float angle = 0;                      // degrees, accumulated turn
    float maxAngle = 15;                  // degrees
    float minAngle = -15;                 // degrees
};

}  // namespace tarvix::world
