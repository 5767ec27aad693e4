/*
 * Moves a UI element to where this object appears on screen, going from world to screen through
 * one camera and back into the rectangle's plane through another.
 */
#include "ui/components/UpdateUIPosition.hpp"

#include "platform/engine/GameObject.hpp"
#include "platform/uikit/RectTransformUtility.hpp"

namespace tarvix::ui {

using engine::EngineObject;

TARVIX_DEFINE_TYPE(UpdateUIPosition, "UpdateUIPosition", engine::ScriptBehaviour)

void UpdateUIPosition::ExUpdate() {
    engine::Transform* image = mImage.get();
    // Moving this object's own transform would change the very point being projected, so each call
    // would build on the last one's result.
    if (!EngineObject::IsAlive(image) || image == GetTransform()) return;
    if (!EngineObject::IsAlive(mCamera.get()) || !EngineObject::IsAlive(mRect.get()) ||
        !EngineObject::IsAlive(mUICamera.get()))
        return;
    if (!mIsStart || !GetGameObject() || !GetGameObject()->ActiveInHierarchy()) return;
    const core::Vector3 screen = mCamera->WorldToScreenPoint(GetTransform()->Position());
    core::Vector3 world(0, 0, 0);  // stays when the view ray misses the plane
    uikit::RectTransformUtility::ScreenPointToWorldPointInRectangle(*mRect, {screen.x, screen.y},
                                                                    mUICamera.get(), world);
    image->SetPosition(world);
    // The offset is in the parent's local units and must come after SetPosition, which would
    // otherwise overwrite it.
    image->SetLocalPosition(image->LocalPosition() + core::Vector3(mOffset.x, mOffset.y, 0));
}

}  // namespace tarvix::ui
