// FullscreenImageScaler: enlarges a full-screen image just enough to cover its root canvas.
#pragma once

#include "platform/engine/ScriptBehaviour.hpp"
#include "platform/uikit/Graphic.hpp"

namespace tarvix::world {

// At start: s = the larger of W / w (when w < W, else 1) and H / h (when h < H, else 1), with w, h
// the graphic's size and W, H its root canvas's; the local scale becomes (s, s, 1). An image is
// never shrunk. Without a graphic or a canvas nothing changes. Main thread only.
class FullscreenImageScaler final : public engine::ScriptBehaviour {
    TARVIX_OBJECT(FullscreenImageScaler)

public:
    FullscreenImageScaler() = default;

    // The cover scale of a w x h image on a W x H canvas.
    static float CoverScale(float w, float h, float W, float H);

    core::Ref<uikit::Graphic> mTarget;  // the graphic on the same object

    void Start() override;
};

}  // namespace tarvix::world
