// SystemTicks: the counters over the engine clock and the system's calendar clock.
#include "platform/engine/SystemTicks.hpp"

#include <chrono>
#include <cmath>
#include <ctime>

#include "platform/engine/Time.hpp"

namespace tarvix::engine {

namespace {
// Reading at real time 0; TickCount adds it to the elapsed milliseconds.
int32_t g_tickOrigin = 0;  // main thread only

constexpr int64_t kTicksPerSecond = 10'000'000;
constexpr int64_t kUnixEpochTicks = 621'355'968'000'000'000;  // 1970-01-01 counted from the year 1
}  // namespace

int32_t SystemTicks::TickCount() {
    // Floored in double precision, so 1.9996 s counts as 1999 ms and a tick is not reported early.
    const auto milliseconds = static_cast<int64_t>(std::floor(Time::RealtimeExact() * 1000.0));
    // Unsigned addition keeps the low 32 bits, where signed overflow would be undefined: origin
    // 2147483647 plus 1 ms gives -2147483648.
    return static_cast<int32_t>(static_cast<uint32_t>(g_tickOrigin) + static_cast<uint32_t>(milliseconds));
}

void SystemTicks::SetTickCountOrigin(int32_t milliseconds) { g_tickOrigin = milliseconds; }

int64_t SystemTicks::LocalDateTimeTicks() {
    using namespace std::chrono;
    const auto now = system_clock::now();
    const std::time_t seconds = system_clock::to_time_t(now);
    std::tm local{};
    localtime_r(&seconds, &local);
    // One tick is 100 ns, hence the division by 100.
    const int64_t sinceEpoch = duration_cast<nanoseconds>(now.time_since_epoch()).count() / 100;
    // tm_gmtoff is the local offset in seconds east of UTC, daylight saving included: 3600 adds
    // 36,000,000,000 ticks.
    return kUnixEpochTicks + sinceEpoch + static_cast<int64_t>(local.tm_gmtoff) * kTicksPerSecond;
}

}  // namespace tarvix::engine
