// UpdateUIPosition: places a UI element over this object's world position when a script asks.
#pragma once

#include "platform/core/Vector2.hpp"
#include "platform/engine/Camera.hpp"
#include "platform/engine/RectTransform.hpp"
#include "platform/engine/ScriptBehaviour.hpp"

namespace tarvix::ui {

// Inert by itself: StartUpdate switches placement on and every ExUpdate call then places the element
// once. Main thread only.
class UpdateUIPosition final : public engine::ScriptBehaviour {
    TARVIX_OBJECT(UpdateUIPosition)

public:
    UpdateUIPosition() = default;

    void StartUpdate() { mIsStart = true; }
    // Projects this object's world position through mCamera, finds that screen point in mRect's plane
    // as mUICamera sees it ((0, 0, 0) when it cannot) and moves mImage there, shifted locally by
    // mOffset. Nothing without every reference set (mImage other than this object's own transform),
    // before StartUpdate, or on an object inactive in the hierarchy.
    void ExUpdate();

    core::Ref<engine::Transform> mImage;     // the UI element to move
    core::Ref<engine::Camera> mCamera;       // the camera that sees this object
    core::Ref<engine::Camera> mUICamera;     // the camera of the UI canvas
    core::Ref<engine::RectTransform> mRect;  // the rectangle in whose plane the element goes
    core::Vector2 mOffset;                   // added to the element's local position
    bool mIsStart = false;                   // placement is switched on
};

}  // namespace tarvix::ui
