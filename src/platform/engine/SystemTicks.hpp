// SystemTicks: the device's millisecond tick counter and the local date-time tick count.
#pragma once

#include <cstdint>

namespace tarvix::engine {

class SystemTicks {
public:
    SystemTicks() = delete;

    // Milliseconds of the engine's real time (the injectable clock) from an arbitrary origin, as a
    // 32-bit count that wraps round; compare two by wrapping subtraction (Elapsed). Main thread only.
    static int32_t TickCount();
    // later − earlier in wrapping 32-bit arithmetic: right across a wrap of the counter.
    static int32_t Elapsed(int32_t later, int32_t earlier) {
        return static_cast<int32_t>(static_cast<uint32_t>(later) - static_cast<uint32_t>(earlier));
    }
    // Where TickCount stands at real time 0 (tests put it just before a wrap); 0 at start.
    static void SetTickCountOrigin(int32_t milliseconds);

    // The local date and time in ten-millionths of a second since the start of the year 1. Any thread.
    static int64_t LocalDateTimeTicks();
};

}  // namespace tarvix::engine
