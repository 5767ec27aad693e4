// MoveObject2Object: a timed move of its object from one object's pose to another's.
#pragma once

#include "bridge/handles/LuaFunction.hpp"
#include "platform/core/Quaternion.hpp"
#include "platform/core/Vector3.hpp"
#include "platform/engine/GameObject.hpp"
#include "platform/engine/ScriptBehaviour.hpp"

namespace tarvix::world {

// Every frame of a move, k = elapsed game time / duration: below 1 the position turns about the
// world origin from the start to the end position (a spherical interpolation of the two as arrows)
// and the rotation slerps; at 1 or more, or with a duration of 0 or less, the object takes the end
// pose exactly, the move ends and the callback, taken off the component, is called once. A start
// time of 0 means idle. Main thread only.
class MoveObject2Object final : public engine::ScriptBehaviour {
    TARVIX_OBJECT(MoveObject2Object)

public:
    MoveObject2Object() = default;

    // Takes both poses now and starts the move at the current game time; a replaced callback is
    // overwritten, not disposed. Fails with a null reference for a missing object.
    void SetMoveInfo(engine::GameObject* startObj, engine::GameObject* endObj, float time,
                     core::Ref<bridge::LuaFunction> onFinish);

    void Update() override;

    float startTime = 0;                      // game seconds; 0 = idle
    float movetTime = 0;                      // seconds, duration (name kept for compatibility)
    core::Quaternion startRot, endRot;        // the two rotations
    core::Vector3 startPos, endPos;           // the two positions
    core::Ref<bridge::LuaFunction> callback;  // called once at the end
};

}  // namespace tarvix::world
