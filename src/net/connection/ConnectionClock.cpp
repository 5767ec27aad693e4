// ConnectionClock: system and steady clocks.
#include "net/connection/ConnectionClock.hpp"

#include <chrono>

namespace tarvix::net {

// Reads the system and steady clocks in whole seconds, dropping the fraction: 1999 ms gives 1.
uint64_t ConnectionClock::UnixSeconds() const {
    using namespace std::chrono;
    return static_cast<uint64_t>(duration_cast<seconds>(system_clock::now().time_since_epoch()).count());
}

uint64_t ConnectionClock::SteadySeconds() const {
    using namespace std::chrono;
    return static_cast<uint64_t>(duration_cast<seconds>(steady_clock::now().time_since_epoch()).count());
}

ConnectionClock& ConnectionClock::real() {
    // Built on the first call, once even when threads race, and shared by later callers.
    static ConnectionClock clock;
    return clock;
}

}  // namespace tarvix::net
