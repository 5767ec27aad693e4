// ScrollCircle: a scroll view whose content stays within a circle around its origin (a joystick).
#pragma once

#include "platform/core/Vector3.hpp"
#include "platform/uikit/ScrollRect.hpp"

namespace tarvix::ui {

// The radius is half the width of the view's own rectangle, taken when it starts; a drag that would
// carry the content's anchored position farther out leaves it on the circle in the drag's
// direction. Main thread only.
class ScrollCircle final : public uikit::ScrollRect {
    TARVIX_OBJECT(ScrollCircle)

public:
    ScrollCircle() = default;

    // The content's world position minus this object's.
    core::Vector3 ContentDistance() const;

    void Start() override;
    void OnDrag(uikit::PointerEventData& data) override;

    float mRadius = 0;  // how far the content may go from the origin
};

}  // namespace tarvix::ui
