// AndroidTool: the device utility classes of the Java side (identity, levels, emulator check, store
// pages, manifest meta-data), the advertising id and the orientation-change notification.
#pragma once

#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "platform/device/JavaValue.hpp"
#include "platform/engine/Input.hpp"
#include "shell/device/SdkEvent.hpp"

namespace tarvix::shell {

// Made on first use; its construction calls DeviceUtil.InitOAID with the current activity. Every
// call is guarded: a failure is logged as an error and gives the result type's default. Main thread.
class AndroidTool {
public:
    static constexpr std::string_view kDeviceUtil = "com.android.me.tool.DeviceUtil";
    static constexpr std::string_view kManifestUtil = "com.android.me.tool.ManifestUtil";

    static AndroidTool& instance();
    // Drops the instance and the advertising id, so the next use starts again (tests).
    static void ResetInstance();

    // The advertising id as the SDK reported it; empty until then.
    static inline std::string sOAID;
    // Raised by the entry component's orientation poll when the orientation changed.
    static inline SdkEvent<engine::DeviceOrientation> fAndroidOrientationChange;

    // Static call on DeviceUtil.
    device::JavaValue SDKCall(std::string_view method, const std::vector<device::JavaValue>& args,
                              device::JavaType result);
    bool SDKCallBool(std::string_view method, const std::vector<device::JavaValue>& args = {});
    int32_t SDKCallInt(std::string_view method, const std::vector<device::JavaValue>& args = {});
    std::optional<std::string> SDKCallText(std::string_view method,
                                           const std::vector<device::JavaValue>& args = {});
    // Instance call on the current activity.
    device::JavaValue Call(std::string_view method, const std::vector<device::JavaValue>& args,
                           device::JavaType result);
    // Static call on ManifestUtil.
    device::JavaValue ManifestCall(std::string_view method, const std::vector<device::JavaValue>& args,
                                   device::JavaType result);

    // The current activity, fetched on first use; a failure is logged and leaves it null until the
    // next use.
    device::JavaObject aContext();

private:
    AndroidTool();

    device::JavaObject m_context;  // the current activity once fetched
};

}  // namespace tarvix::shell
