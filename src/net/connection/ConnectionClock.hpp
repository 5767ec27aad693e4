// ConnectionClock: the two clocks of the connection, Unix seconds for the wire and steady seconds for timing.
#pragma once

#include <cstdint>

namespace tarvix::net {

class ConnectionClock {
public:
    virtual ~ConnectionClock() = default;
    // Whole seconds since 1970-01-01 UTC, carried by the ping frame.
    virtual uint64_t UnixSeconds() const;
    // Whole seconds of a clock that never steps back, for the ping interval and time-out.
    virtual uint64_t SteadySeconds() const;

    // The process's real clocks.
    static ConnectionClock& real();
};

}  // namespace tarvix::net
