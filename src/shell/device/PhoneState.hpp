// PhoneState: the round-trip time to a server and the battery level read from the system.
#pragma once

#include <cstdint>
#include <memory>
#include <string>

#include "platform/device/Ping.hpp"

namespace tarvix::shell {

// Made on first use. Main thread only.
class PhoneState {
public:
    static PhoneState& instance();

    static inline std::unique_ptr<device::Ping> ping;  // the ping of the last address asked for
    static inline int32_t pingVal = -1;                // not read

    // The time of the previous ping when it has finished, else 0; either way a new ping to
    // `address` replaces it.
    int32_t GetPingVal(const std::string& address);
    // The integer in the battery capacity file, or -1 when it cannot be read or parsed.
    int32_t GetBatteryLevel();

    // Where the battery level is read from (tests point it elsewhere).
    static inline std::string batteryFile = "/sys/class/power_supply/battery/capacity";

private:
    PhoneState() = default;
};

}  // namespace tarvix::shell
