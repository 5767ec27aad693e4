// PointerEventType: the integer event type that pointer listeners hand to their handlers.
#pragma once

#include <cstdint>

#include "platform/core/Type.hpp"

namespace tarvix::shell {

// The numbering of the UI event system's trigger types; only some have a listener class (see
// EventTriggerListener::Get).
enum class PointerEventType : int32_t {
    PointerEnter = 0,
    PointerExit = 1,
    PointerDown = 2,
    PointerUp = 3,
    PointerClick = 4,
    Drag = 5,
    Drop = 6,
    Scroll = 7,
    UpdateSelected = 8,
    Select = 9,
    Deselect = 10,
    Move = 11,
    InitializePotentialDrag = 12,
    BeginDrag = 13,
    EndDrag = 14,
    Submit = 15,
    Cancel = 16,
};
TARVIX_DECLARE_TYPE(PointerEventType);

}  // namespace tarvix::shell
