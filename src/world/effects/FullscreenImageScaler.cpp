/*
 * Scales a graphic once, at start, so that it covers the whole root canvas, leaving it alone if a
 * needed piece is missing.
 */
#include "world/effects/FullscreenImageScaler.hpp"

#include <algorithm>

#include "platform/uikit/Canvas.hpp"

namespace tarvix::world {

TARVIX_DEFINE_TYPE(FullscreenImageScaler, "FullscreenImageScaler", engine::ScriptBehaviour)

float FullscreenImageScaler::CoverScale(float w, float h, float W, float H) {
    // The larger ratio wins, so the image may overhang on one axis: 800 x 600 on 1920 x 1080 gives
    // max(2.4, 1.8) = 2.4, hence 1920 x 1440.
    return std::max(w < W ? W / w : 1.0f, h < H ? H / h : 1.0f);
}

void FullscreenImageScaler::Start() {
    mTarget = core::Ref<uikit::Graphic>(GetComponent<uikit::Graphic>());
    if (!mTarget || !mTarget->Rect()) return;
    uikit::Canvas* canvas = mTarget->GetCanvas();
    if (!canvas) return;
    engine::RectTransform* canvasRect = canvas->RootCanvas()->Rect();
    if (!canvasRect) return;
    const core::Vector2 size = mTarget->Rect()->SizeDelta();
    const core::Rect cover = canvasRect->GetRect();
    const float s = CoverScale(size.x, size.y, cover.width, cover.height);
    GetTransform()->SetLocalScale({s, s, 1});
}

}  // namespace tarvix::world
