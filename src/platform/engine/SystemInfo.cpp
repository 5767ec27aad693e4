/*
 * Holds one device description for the whole process, filled with headless defaults on first
 * access and replaced as a whole by SetDevice.
 */
#include "platform/engine/SystemInfo.hpp"

#include <unistd.h>

#include <thread>

#include "platform/engine/detail/EngineType.hpp"

namespace tarvix::engine {

TARVIX_DEFINE_ENGINE_ENUM(DeviceType, "Engine.DeviceType", {"Unknown", 0}, {"Handheld", 1}, {"Console", 2},
                          {"Desktop", 3})

namespace {

int32_t MachineMemoryMegabytes() {
    long pages = sysconf(_SC_PHYS_PAGES);
    long pageSize = sysconf(_SC_PAGESIZE);
    // sysconf gives -1 when it cannot answer; the memory size is then reported as 0.
    if (pages <= 0 || pageSize <= 0) return 0;
    // Widened before multiplying so that a 32-bit long cannot overflow: 2097152 pages of 4096
    // bytes give 8192.
    return static_cast<int32_t>(static_cast<int64_t>(pages) * pageSize / (1024 * 1024));
}

DeviceDescription HeadlessDevice() {
    DeviceDescription device;
    device.deviceModel = "Tarvix Headless";
    device.deviceName = "tarvix";
    device.deviceUniqueIdentifier = "tarvix-headless-device";
    device.operatingSystem = "Linux (headless)";
    device.systemMemorySize = MachineMemoryMegabytes();
    // The standard library returns 0 here when the count is unknown.
    device.processorCount = static_cast<int32_t>(std::thread::hardware_concurrency());
    device.processorType = "headless";
    device.graphicsDeviceName = "Null Device";
    return device;
}

DeviceDescription& State() {
    static DeviceDescription device = HeadlessDevice();
    return device;
}

}  // namespace

const DeviceDescription& SystemInfo::Device() { return State(); }

// Assigns into the same object, so references obtained earlier from Device() see the new values.
void SystemInfo::SetDevice(DeviceDescription device) { State() = std::move(device); }

}  // namespace tarvix::engine
