/*
 * Places a UI element each frame at the screen position of a point above a world object. Awake
 * keeps the element's own rectangle, LateUpdate reads the target and moves that rectangle, and
 * OnDestroy lets go of the target and canvas.
 */
#include "ui/components/FollowUIUpdate.hpp"

#include "platform/engine/Camera.hpp"
#include "shell/util/Util.hpp"

namespace tarvix::ui {

using engine::EngineObject;

TARVIX_DEFINE_TYPE(FollowUIUpdate, "FollowUIUpdate", engine::ScriptBehaviour)

void FollowUIUpdate::Awake() {
    // The cast gives null for a transform that is not a RectTransform, and LateUpdate then does
    // nothing.
    rectTransform = core::Ref<engine::RectTransform>(dynamic_cast<engine::RectTransform*>(GetTransform()));
}

void FollowUIUpdate::LateUpdate() {
    engine::Camera* camera = engine::Camera::Main();
    if (!EngineObject::IsAlive(camera) || !EngineObject::IsAlive(mTarget.get()) ||
        !EngineObject::IsAlive(mCanvas.get()) || !EngineObject::IsAlive(rectTransform.get()))
        return;
    core::Vector3 point = mTarget->Position();
    point.y += mBaseHeight;
    if (shell::Util::IsAPointInACamera(camera, point))
        rectTransform->SetPosition(
            shell::Util::CalculateScreenPosition(point, camera, mCanvas.get(), rectTransform.get()));
    else
        shell::Util::SetInvalidPos(rectTransform.get());
}

void FollowUIUpdate::OnDestroy() {
    mTarget = nullptr;
    mCanvas = nullptr;
}

}  // namespace tarvix::ui
