// AndroidTool: guarded calls on the device utility classes.

#include "shell/device/AndroidTool.hpp"

#include <memory>

#include "shell/device/JavaCalls.hpp"

namespace tarvix::shell {
namespace {

// Keeps one lazily made tool through which the device and manifest utility classes and the current
// activity are called. Each call goes through the guarded helpers, and the typed variants pass the
// result on to a reader that falls back to false, 0 or no text. The activity is cached in the
// instance, so dropping the instance also drops the cached activity.
std::unique_ptr<AndroidTool>& Instance() {
    static std::unique_ptr<AndroidTool> tool;
    return tool;
}

}  // namespace

AndroidTool& AndroidTool::instance() {
    std::unique_ptr<AndroidTool>& tool = Instance();
    if (!tool) {
        tool.reset(new AndroidTool());
        // Runs once per instance, after the pointer is stored, so a use of instance() during this
        // call finds the tool already there.
        tool->SDKCall("InitOAID", {tool->aContext()}, device::JavaType::Void);
    }
    return *tool;
}

// References obtained earlier from instance() dangle after this. Listeners of the orientation
// event are dropped as well and have to be added again.
void AndroidTool::ResetInstance() {
    Instance().reset();
    sOAID.clear();
    fAndroidOrientationChange.Clear();
}

AndroidTool::AndroidTool() = default;

device::JavaObject AndroidTool::aContext() {
    // A null result is not remembered as final: the next use asks again. Once fetched, the
    // activity is kept for the life of the instance.
    if (!m_context) m_context = SafeCurrentActivity();
    return m_context;
}

device::JavaValue AndroidTool::SDKCall(std::string_view method, const std::vector<device::JavaValue>& args,
                                       device::JavaType result) {
    return SafeCallStatic(kDeviceUtil, method, args, result);
}

bool AndroidTool::SDKCallBool(std::string_view method, const std::vector<device::JavaValue>& args) {
    return AsBool(SDKCall(method, args, device::JavaType::Bool));
}

int32_t AndroidTool::SDKCallInt(std::string_view method, const std::vector<device::JavaValue>& args) {
    return AsInt(SDKCall(method, args, device::JavaType::Int));
}

std::optional<std::string> AndroidTool::SDKCallText(std::string_view method,
                                                    const std::vector<device::JavaValue>& args) {
    return AsText(SDKCall(method, args, device::JavaType::String));
}

device::JavaValue AndroidTool::Call(std::string_view method, const std::vector<device::JavaValue>& args,
                                    device::JavaType result) {
    return SafeCall(aContext(), method, args, result);
}

device::JavaValue AndroidTool::ManifestCall(std::string_view method,
                                            const std::vector<device::JavaValue>& args,
                                            device::JavaType result) {
    return SafeCallStatic(kManifestUtil, method, args, result);
}

}  // namespace tarvix::shell
