/*
 * Plays a timed move between two poses that SetMoveInfo copies once, so later motion of either
 * object has no effect. Update derives progress from the clock: a move of 2 s started at 10 is at
 * k = 0.25 at 10.5. startTime doubles as the running flag.
 */
#include "world/cameras/MoveObject2Object.hpp"

#include "platform/core/Exception.hpp"
#include "platform/engine/Time.hpp"
#include "platform/engine/Transform.hpp"

namespace tarvix::world {

TARVIX_DEFINE_TYPE(MoveObject2Object, "MoveObject2Object", engine::ScriptBehaviour)

void MoveObject2Object::SetMoveInfo(engine::GameObject* startObj, engine::GameObject* endObj, float time,
                                    core::Ref<bridge::LuaFunction> onFinish) {
    if (!engine::EngineObject::IsAlive(startObj) || !engine::EngineObject::IsAlive(endObj))
        throw core::Exception(core::ExceptionKind::NullReference,
                              "SetMoveInfo needs a start and an end object");
    startPos = startObj->GetTransform()->Position();
    startRot = startObj->GetTransform()->Rotation();
    endPos = endObj->GetTransform()->Position();
    endRot = endObj->GetTransform()->Rotation();
    callback = std::move(onFinish);
    startTime = engine::Time::ScaledTime();
    movetTime = time;
}

void MoveObject2Object::Update() {
    if (startTime <= 0) return;
    // A duration of 0 or less has nothing to interpolate: the move ends at once.
    const float k = movetTime > 0 ? (engine::Time::ScaledTime() - startTime) / movetTime : 1.0f;
    engine::Transform* own = GetTransform();
    if (k < 1) {
        own->SetPosition(core::Vector3::Slerp(startPos, endPos, k));
        own->SetRotation(core::Quaternion::Slerp(startRot, endRot, k));
        return;
    }
    // The move is marked idle and the callback taken off before the call, so a callback that
    // starts the next move through SetMoveInfo does not have its new state overwritten.
    startTime = 0;
    own->SetPosition(endPos);
    own->SetRotation(endRot);
    if (const core::Ref<bridge::LuaFunction> finished = std::move(callback)) finished->call();
}

}  // namespace tarvix::world
