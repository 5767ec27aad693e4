/*
 * Keeps a scroll view's content inside a circle: Start measures the radius, and each drag first
 * runs the base scrolling and then pulls the content back if it went too far.
 */
#include "ui/components/ScrollCircle.hpp"

namespace tarvix::ui {

TARVIX_DEFINE_TYPE(ScrollCircle, "ScrollCircle", uikit::ScrollRect)

core::Vector3 ScrollCircle::ContentDistance() const {
    const engine::RectTransform* content = Content();
    if (!content || !GetTransform()) return {};
    return content->Position() - GetTransform()->Position();
}

void ScrollCircle::Start() {
    ScrollRect::Start();
    // When the cast fails mRadius keeps its value; at the initial 0 a drag pins the content to the
    // origin.
    if (const auto* own = dynamic_cast<const engine::RectTransform*>(GetTransform()))
        mRadius = own->GetRect().width / 2;
}

void ScrollCircle::OnDrag(uikit::PointerEventData& data) {
    ScrollRect::OnDrag(data);
    const engine::RectTransform* content = Content();
    if (!content) return;
    const core::Vector2 position = content->AnchoredPosition();
    // With radius 100, a position of (120, 160) has length 200 and becomes (60, 80).
    if (position.Magnitude() > mRadius) SetContentAnchoredPosition(position.Normalized() * mRadius);
}

}  // namespace tarvix::ui
