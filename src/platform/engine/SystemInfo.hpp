// SystemInfo: what the device reports about itself, as a driver or a test sets it.
#pragma once

#include <cstdint>
#include <string>

#include "platform/core/Type.hpp"

namespace tarvix::engine {

enum class DeviceType : int32_t { Unknown = 0, Handheld = 1, Console = 2, Desktop = 3 };
TARVIX_DECLARE_TYPE(DeviceType);

struct DeviceDescription {
    DeviceType deviceType = DeviceType::Handheld;
    std::string deviceModel;             // maker and model
    std::string deviceName;              // the name the user gave the device
    std::string deviceUniqueIdentifier;  // stable per device
    std::string operatingSystem;         // name and version
    int32_t systemMemorySize = 0;        // MB
    int32_t processorCount = 0;
    int32_t processorFrequency = 0;  // MHz
    std::string processorType;
    std::string graphicsDeviceName;
    int32_t graphicsShaderLevel = 0;  // shader model times ten
    int32_t graphicsMemorySize = 0;   // MB
};

// Until set, a headless handheld with this machine's processor count and memory. Main thread only.
class SystemInfo {
public:
    SystemInfo() = delete;

    static const DeviceDescription& Device();
    static void SetDevice(DeviceDescription device);
};

}  // namespace tarvix::engine
