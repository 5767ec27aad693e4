// LogSaver: the log subscription.

#include "shell/reports/LogSaver.hpp"

#include <optional>

#include "platform/engine/EngineObject.hpp"
#include "shell/entry/Main.hpp"

namespace tarvix::shell {
namespace {

// Passes the main thread's log messages on to the entry component as error reports; the id is set
// while a subscription exists, so a repeated Start cannot report every message twice.
std::optional<engine::EngineLog::SubscriptionId> g_subscription;  // main thread only

}  // namespace

void LogSaver::Start() {
    if (g_subscription) return;
    g_subscription = engine::EngineLog::SubscribeMainThreadOnly(
        [](const engine::LogMessage& message) { Log2File(message.text, message.stackTrace, message.type); });
}

void LogSaver::Stop() {
    if (!g_subscription) return;
    engine::EngineLog::Unsubscribe(*g_subscription);
    g_subscription.reset();
}

void LogSaver::Log2File(const std::string& message, const std::string& stackTrace, engine::LogType type) {
    if (type != engine::LogType::Error && type != engine::LogType::Assert &&
        type != engine::LogType::Exception)
        return;
    // An error can arrive before the entry component exists or after it is destroyed; it is then
    // dropped without a report.
    if (!engine::EngineObject::IsAlive(Main::main)) return;
    Main::main->LogError("logString:" + message + "\r\nstackTrace:" + stackTrace);
}

}  // namespace tarvix::shell
