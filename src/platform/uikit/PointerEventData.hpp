// PointerEventData: what the event system tells pointer handlers.
#pragma once

#include "platform/core/Vector2.hpp"
#include "platform/engine/BaseEventData.hpp"
#include "platform/engine/Camera.hpp"
#include "platform/engine/GameObject.hpp"

namespace tarvix::uikit {

enum class PointerEventKind : int32_t {
    Enter = 0,
    Exit = 1,
    Down = 2,
    Up = 3,
    Click = 4,
    BeginDrag = 5,
    Drag = 6,
    EndDrag = 7,
    Scroll = 8,
    Deselect = 9,        // the selected object loses the selection
    PotentialDrag = 10,  // at the press, to the object that would take a drag
};
TARVIX_DECLARE_TYPE(PointerEventKind);

class PointerEventData final : public engine::BaseEventData {
    TARVIX_OBJECT(PointerEventData)

public:
    PointerEventData() = default;

    core::Vector2 position;                      // screen pixels now
    core::Vector2 delta;                         // since the last event
    core::Vector2 pressPosition;                 // where the press began
    core::Vector2 scrollDelta;                   // for Scroll
    int32_t pointerId = -1;                      // -1 the left mouse button, else a touch id (0 up)
    int32_t clickCount = 0;                      // clicks in a row
    bool dragging = false;                       // moved beyond the drag threshold while pressed
    bool eligibleForClick = false;               // pressed and not dragged since: a release clicks
    core::Ref<engine::GameObject> pointerEnter;  // object under the pointer
    core::Ref<engine::GameObject> pointerPress;  // object that took the press
    core::Ref<engine::GameObject> pointerDrag;   // object that takes the drag
    core::Ref<engine::Camera> pressEventCamera;  // camera of the pressed canvas, null for overlay
};

}  // namespace tarvix::uikit
