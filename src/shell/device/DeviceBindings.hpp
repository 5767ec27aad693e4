// DeviceBindings: the script classes of the device adapters and the device queries of "Util".
#pragma once

#include <lua.hpp>

#include "bridge/binding/Bind.hpp"
#include "bridge/binding/StaticClass.hpp"

namespace tarvix::shell {

using UtilBinder = bridge::ClassBinder<bridge::StaticClass<"Util">>;

class DeviceBindings {
public:
    DeviceBindings() = delete;

    // Fills the slots "AndroidStatusBar" and "WXKeyBoard" and registers WXKeyBoard by name; call
    // before the bridge server's init.
    static void Register();
    // Adds the device, network and build queries to the script class "Util".
    static UtilBinder& addUtilMembers(UtilBinder& cls);
};

}  // namespace tarvix::shell
