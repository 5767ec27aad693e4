// PointerDriver: presses, moves and releases pointers at screen points, standing in for the touch screen.
#pragma once

#include <cstdint>

#include "platform/core/Vector2.hpp"

namespace tarvix::uikit {

// Tests and script mode drive the UI through it: each call is one step of the current event system's
// pointer `pointerId` (0 and up for touches; -1 is the mouse, which the event system also reads from
// the engine's input while its useEngineInput is on), so the events reach their handlers exactly as
// a finger's would. Down presses (a pointer already down only moves there), Move moves keeping the
// pressed state (a pointer that is not down only hovers), Up moves there, dragging while pressed,
// and then releases. Each fails with
// an InvalidOperation exception when there is no current event system. Main thread only.
class PointerDriver {
public:
    PointerDriver() = delete;

    static void Down(int32_t pointerId, const core::Vector2& screen);
    static void Move(int32_t pointerId, const core::Vector2& screen);
    static void Up(int32_t pointerId, const core::Vector2& screen);
};

}  // namespace tarvix::uikit
