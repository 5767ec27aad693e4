/*
 * Makes the camera components known to two separate systems: the engine's component registry and
 * the script bridge. Four binder functions each describe one class to Lua through ClassBinder,
 * pairing a script-visible name with a member pointer. RegisterCameraScripting registers the
 * component types first and then hands those binders over by name, so no binding work is done
 * until a binder is called with a Lua state. A new script-visible member needs a line in its
 * class's binder, and a new class needs a registration, a binder and a slot.
 */
#include "world/cameras/CameraScripting.hpp"

#include "bridge/binding/Bind.hpp"
#include "bridge/server/BindCustom.hpp"
#include "platform/engine/ComponentRegistry.hpp"
#include "world/cameras/AttachCamera.hpp"
#include "world/cameras/CameraTransform.hpp"
#include "world/cameras/LookAtTarget.hpp"
#include "world/cameras/MoveCamera.hpp"
#include "world/cameras/MoveObject2Object.hpp"
#include "world/cameras/OskimAttachCamera.hpp"
#include "world/cameras/RotationRole.hpp"

namespace tarvix::world {

namespace {

using bridge::ClassBinder;

// The shared rig (not a script class) is skipped: scripts see AttachCamera on the behaviour base.
void regAttachCamera(lua_State* L) {
    using Rig = AttachCamera;
    // Members that the rig inherits have to be listed here next to its own, because the base given
    // to the binder is ScriptBehaviour and nothing in this chain names CameraRig. A member added
    // to CameraRig therefore stays out of this list until a line is added for it.
    ClassBinder<Rig>(L, "AttachCamera")
        .base(engine::ScriptBehaviour::StaticType())
        .field<"immediateToTarget", &Rig::immediateToTarget>()
        .field<"follow_dis_max", &Rig::follow_dis_max>()
        .field<"force_follow", &Rig::force_follow>()
        .field<"logic_force_follow", &Rig::logic_force_follow>()
        .field<"smooth_time", &Rig::smooth_time>()
        .field<"initPos", &Rig::initPos>()
        .method<"Awake", &Rig::Awake>()
        .method<"OnEnable", &Rig::OnEnable>()
        .method<"OnDisable", &Rig::OnDisable>()
        .method<"OnDestroy", &Rig::OnDestroy>()
        .method<"LateUpdate", &Rig::LateUpdate>()
        .method<"SetCamera", &Rig::SetCamera>()
        .method<"SetInBattle", &Rig::SetInBattle>()
        .method<"SetTarget", &Rig::SetTarget>()
        .method<"Shock", &Rig::Shock>()
        .method<"Rotate", &Rig::Rotate>()
        .method<"SetTargetRot", &Rig::SetTargetRot>()
        .method<"RotateToDest", &Rig::RotateToDest>()
        .method<"SetCameraRotY", &Rig::SetCameraRotY>()
        .method<"SetCameraAngleXLimit", &Rig::SetCameraAngleXLimit>()
        .method<"ResetXAngleParam", &Rig::ResetXAngleParam>()
        .method<"ResetPos", &Rig::ResetPos>()
        .method<"SetTargetFov", &Rig::SetTargetFov>()
        .method<"UpdateFov", &Rig::UpdateFov>()
        .method<"SetTargetRootOffY", &Rig::SetTargetRootOffY>()
        .method<"SetLockTargetId", &Rig::SetLockTargetId>()
        .method<"SetDesPos", &Rig::SetDesPos>()
        .method<"PlayAnimation", &Rig::PlayAnimation>()
        .method<"PlayCameraAnimation", &Rig::PlayCameraAnimation>()
        .method<"PlayRootCameraAnimation", &Rig::PlayRootCameraAnimation>()
        .method<"ResetInitParam", &Rig::ResetInitParam>()
        .method<"GetEulerAngles", &Rig::GetEulerAngles>()
        .method<"SetLogicForceFollow", &Rig::SetLogicForceFollow>()
        .method<"DisableRotate", &Rig::DisableRotate>()
        .method<"ExecLateUpdate", &Rig::ExecLateUpdate>()
        .end();
}

// Start is not in the list, and ChangeAngle does not depend on it: it looks up the own camera
// itself when cam is still unset.
void regCameraTransform(lua_State* L) {
    ClassBinder<CameraTransform>(L, "CameraTransform")
        .field<"src", &CameraTransform::src>()
        .field<"desc", &CameraTransform::desc>()
        .field<"t", &CameraTransform::t>()
        .field<"cam", &CameraTransform::cam>()
        .method<"ChangeAngle", &CameraTransform::ChangeAngle>()
        .end();
}

// LateUpdate is an engine step as well as a script method. A script call on top of the frame's own
// step adds the same pointer movement to the turn a second time.
void regMoveCamera(lua_State* L) {
    ClassBinder<MoveCamera>(L, "MoveCamera")
        .field<"turnSpeed", &MoveCamera::turnSpeed>()
        .field<"player", &MoveCamera::player>()
        .field<"self", &MoveCamera::self>()
        .field<"angle", &MoveCamera::angle>()
        .field<"maxAngle", &MoveCamera::maxAngle>()
        .field<"minAngle", &MoveCamera::minAngle>()
        .method<"Start", &MoveCamera::Start>()
        .method<"LateUpdate", &MoveCamera::LateUpdate>()
        .method<"SetTarget", &MoveCamera::SetTarget>()
        .end();
}

void regMoveObject2Object(lua_State* L) {
    using Mover = MoveObject2Object;
    // The quoted names are what scripts use, so "movetTime" has to keep its spelling even if the
    // member is renamed. An extra Update call from a script does not speed up a move, since
    // progress is computed from the clock and not from the number of calls.
    ClassBinder<Mover>(L, "MoveObject2Object")
        .field<"startTime", &Mover::startTime>()
        .field<"movetTime", &Mover::movetTime>()
        .field<"startRot", &Mover::startRot>()
        .field<"endRot", &Mover::endRot>()
        .field<"startPos", &Mover::startPos>()
        .field<"endPos", &Mover::endPos>()
        .field<"callback", &Mover::callback>()
        .method<"SetMoveInfo", &Mover::SetMoveInfo>()
        .method<"Update", &Mover::Update>()
        .end();
}

}  // namespace

// Seven component types go to the engine registry, but only four get a script binder.
// OskimAttachCamera, RotationRole and LookAtTarget are registered as components without a slot
// being filled for them here.
void RegisterCameraScripting() {
    engine::ComponentRegistry::Register<AttachCamera>();
    engine::ComponentRegistry::Register<OskimAttachCamera>();
    engine::ComponentRegistry::Register<CameraTransform>();
    engine::ComponentRegistry::Register<MoveCamera>();
    engine::ComponentRegistry::Register<MoveObject2Object>();
    engine::ComponentRegistry::Register<RotationRole>();
    engine::ComponentRegistry::Register<LookAtTarget>();
    // Only the function's address is stored under the slot name. Each name repeats the one its
    // binder passes to ClassBinder, so the two have to be changed together.
    bridge::BindCustom::fill("AttachCamera", &regAttachCamera);
    bridge::BindCustom::fill("CameraTransform", &regCameraTransform);
    bridge::BindCustom::fill("MoveCamera", &regMoveCamera);
    bridge::BindCustom::fill("MoveObject2Object", &regMoveObject2Object);
}

}  // namespace tarvix::world
