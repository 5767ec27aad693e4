/*
 * Blends the object's pose and its camera's field of view between two source cameras, on demand
 * and not per frame. Both sources are read anew on each call, so moving sources need repeated
 * calls.
 */
#include "world/cameras/CameraTransform.hpp"

#include "platform/core/Exception.hpp"
#include "platform/engine/Transform.hpp"

namespace tarvix::world {

TARVIX_DEFINE_TYPE(CameraTransform, "CameraTransform", engine::ScriptBehaviour)

void CameraTransform::Start() { cam = core::Ref<engine::Camera>(GetComponent<engine::Camera>()); }

void CameraTransform::ChangeAngle(float angle) {
    if (!engine::EngineObject::IsAlive(src.get()) || !engine::EngineObject::IsAlive(desc.get()))
        throw core::Exception(core::ExceptionKind::NullReference, "CameraTransform needs both src and desc");
    // A NaN fails both comparisons and ends as 0, the src end.
    t = angle > 1 ? 1.0f : angle > 0 ? angle : 0.0f;
    engine::Transform* from = src->GetTransform();
    engine::Transform* to = desc->GetTransform();
    GetTransform()->SetPosition(core::Vector3::Lerp(from->Position(), to->Position(), t));
    GetTransform()->SetRotation(core::Quaternion::Lerp(from->Rotation(), to->Rotation(), t));
    // Covers a call that comes before Start has run.
    if (!cam) cam = core::Ref<engine::Camera>(GetComponent<engine::Camera>());
    if (cam) cam->SetFieldOfView(src->FieldOfView() + (desc->FieldOfView() - src->FieldOfView()) * t);
}

}  // namespace tarvix::world
