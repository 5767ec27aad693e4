// PhoneState: ping hand-over and the battery file.

#include "shell/device/PhoneState.hpp"

#include <fstream>
#include <iterator>

#include "shell/device/JavaCalls.hpp"

namespace tarvix::shell {

// Answers polls for ping time and battery level without waiting for a ping to finish. The instance
// is allocated once and not deleted, so its destructor does not run at exit.
PhoneState& PhoneState::instance() {
    static PhoneState* state = new PhoneState();
    return *state;
}

int32_t PhoneState::GetPingVal(const std::string& address) {
    // Read before the old ping is replaced, so results lag by one call: the first gives 0, and
    // after a change of address the value still belongs to the earlier one.
    int32_t value = ping && ping->IsDone() ? ping->Time() : 0;
    ping = std::make_unique<device::Ping>(address);
    return value;
}

int32_t PhoneState::GetBatteryLevel() {
    std::ifstream in(batteryFile);
    if (!in) return -1;
    std::string text((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    return ParseDecimalInt32(text).value_or(-1);
}

}  // namespace tarvix::shell
