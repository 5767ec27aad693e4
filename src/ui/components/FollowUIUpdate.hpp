// FollowUIUpdate: keeps a UI element over a world target, parking it off-screen while out of view.
#pragma once

#include "platform/engine/RectTransform.hpp"
#include "platform/engine/ScriptBehaviour.hpp"
#include "platform/uikit/Canvas.hpp"

namespace tarvix::ui {

// After all updates of every frame, the point mBaseHeight above mTarget is looked at through the
// main camera: inside its view the element moves over it in mCanvas, else to the off-screen position
// (10000, 10000). Nothing happens without a main camera, a target, a canvas or an own UI rectangle.
// Main thread only.
class FollowUIUpdate final : public engine::ScriptBehaviour {
    TARVIX_OBJECT(FollowUIUpdate)

public:
    FollowUIUpdate() = default;

    void LateUpdate() override;

    float mBaseHeight = 0;                           // height above the target's position
    core::Ref<engine::Transform> mTarget;            // the world object followed
    core::Ref<uikit::Canvas> mCanvas;                // the canvas the element lies in
    core::Ref<engine::RectTransform> rectTransform;  // this object's own UI rectangle

protected:
    void Awake() override;
    void OnDestroy() override;
};

}  // namespace tarvix::ui
