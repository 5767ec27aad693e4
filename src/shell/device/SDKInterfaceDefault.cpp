// SDKInterfaceDefault and SDKInterfaceWebGL: the logging stand-ins.

#include "shell/device/SDKInterfaceDefault.hpp"

#include "platform/engine/EngineLog.hpp"

namespace tarvix::shell {

// Stands in for a real SDK by logging the name of an operation and giving a fixed answer. The
// m_className prefix shows which class logged, and the WebGL variant uses the same helper.
void SDKInterfaceDefault::LogCall(std::string_view operation) const {
    engine::EngineLog::Log(m_className + " Do Function: " + std::string(operation));
}

bool SDKInterfaceDefault::SDKExit() {
    LogCall("SDKExit");
    // Reports the exit as taken over although IsSupportExit answers false; the two answers are
    // independent here.
    return true;
}

bool SDKInterfaceDefault::IsSupportExit() {
    LogCall("IsSupportExit");
    return false;
}

bool SDKInterfaceDefault::HasUserCenter() {
    LogCall("HasUserCenter");
    return false;
}

std::optional<std::string> SDKInterfaceDefault::GetSpId() {
    LogCall("GetSpId");
    return std::string();
}

// The key is left unnamed because the answer is the same for each one.
std::optional<std::string> SDKInterfaceDefault::GetGameCustomParam(const std::string&) {
    LogCall("GetGameCustomParam");
    return std::string();
}

std::optional<std::string> SDKInterfaceWebGL::GetSpId() {
    LogCall("GetSpId");
    // A fixed channel id, returned without asking any SDK.
    return std::string("weixin");
}

// The headless host reports no safe-area inset.
int32_t SDKInterfaceWebGL::GetNotchTop() { return 0; }

}  // namespace tarvix::shell
