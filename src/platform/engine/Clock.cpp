/*
 * Reads and sleeps on the same monotonic clock, so a Now() value plus an interval is a valid
 * deadline for WaitUntil.
 */
#include "platform/engine/Clock.hpp"

#include <chrono>
#include <thread>

namespace tarvix::engine {

double SteadyClock::Now() const {
    return std::chrono::duration<double>(std::chrono::steady_clock::now().time_since_epoch()).count();
}

void SteadyClock::WaitUntil(double seconds) {
    auto due =
        std::chrono::steady_clock::time_point(std::chrono::duration_cast<std::chrono::steady_clock::duration>(
            std::chrono::duration<double>(seconds)));
    // Returns at once when the time has passed.
    std::this_thread::sleep_until(due);
}

}  // namespace tarvix::engine
