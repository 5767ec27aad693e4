// RuvoSDKInterface: the process-wide instance.

#include "shell/device/RuvoSDKInterface.hpp"

#include "shell/device/SDKInterfaceAndroid.hpp"

namespace tarvix::shell {
namespace {

// Holds the one SDK instance in a function-local static that the functions below share by
// reference. SetInstance has to come before the first Instance call, which fills the empty slot
// with the Android implementation.
std::shared_ptr<RuvoSDKInterface>& Installed() {
    static std::shared_ptr<RuvoSDKInterface> instance;
    return instance;
}

}  // namespace

RuvoSDKInterface& RuvoSDKInterface::Instance() {
    std::shared_ptr<RuvoSDKInterface>& instance = Installed();
    if (!instance) instance = std::make_shared<SDKInterfaceAndroid>();
    return *instance;
}

bool RuvoSDKInterface::SetInstance(std::shared_ptr<RuvoSDKInterface> instance) {
    if (Installed() || !instance) return false;
    Installed() = std::move(instance);
    return true;
}

// Event handlers live in the instance and go with it; references from Instance dangle unless
// another owner remains.
void RuvoSDKInterface::ResetInstance() { Installed().reset(); }

}  // namespace tarvix::shell
