// EngineLog: the engine log, with a level filter and subscribers on the main thread or the logging thread.
#pragma once

#include <cstdint>
#include <functional>
#include <string>
#include <thread>

#include "platform/core/Type.hpp"
#include "platform/engine/EngineEvent.hpp"

namespace tarvix::engine {

// Numbers as scripts pass them to the log filter.
enum class LogType : int32_t { Error = 0, Assert = 1, Warning = 2, Log = 3, Exception = 4 };
TARVIX_DECLARE_TYPE(LogType);

struct LogMessage {
    LogType type = LogType::Log;
    std::string text;        // the message
    std::string stackTrace;  // where it was logged from; may be empty
};

// Any thread may log. Severity rises Log, Warning, Error, Assert, Exception; a message less severe
// than the filter is dropped before any subscriber sees it.
//
// Main-thread subscribers run on the main thread only: a message logged there reaches them at once,
// one logged on another thread waits in a queue until the main thread calls DispatchPending (once a
// frame). Threaded subscribers run at once on the logging thread, one message at a time.
class EngineLog {
public:
    using Handler = std::function<void(const LogMessage&)>;
    using SubscriptionId = uint64_t;

    EngineLog() = delete;

    static void Write(LogType type, std::string text, std::string stackTrace = {});
    static void Log(std::string text) { Write(LogType::Log, std::move(text)); }
    static void LogWarning(std::string text) { Write(LogType::Warning, std::move(text)); }
    static void LogError(std::string text) { Write(LogType::Error, std::move(text)); }
    static void LogAssertion(std::string text) { Write(LogType::Assert, std::move(text)); }
    static void LogException(std::string text, std::string stackTrace = {}) {
        Write(LogType::Exception, std::move(text), std::move(stackTrace));
    }

    // A break for an attached debugger; nothing here, where none attaches.
    static void Break() {}

    // Log (everything passes) until changed.
    static LogType Filter();
    static void SetFilter(LogType type);
    // Whether a message of this type passes the filter.
    static bool IsLogged(LogType type);

    static SubscriptionId Subscribe(Handler handler);
    // Runs on the main thread for messages logged there only; other threads' messages never reach it.
    static SubscriptionId SubscribeMainThreadOnly(Handler handler);
    static SubscriptionId SubscribeThreaded(Handler handler);
    // Unknown ids are ignored. A handler removed during a delivery may still get that message.
    static void Unsubscribe(SubscriptionId id);

    // Delivers the queued messages of other threads to the main-thread subscribers, oldest first.
    // Does nothing when called on another thread.
    static void DispatchPending();

    // The thread that initialised the process's statics unless set otherwise.
    static void SetMainThread(std::thread::id thread = std::this_thread::get_id());
    static bool IsMainThread();

    // "Warning: text", then the stack trace on the following lines when there is one.
    static std::string Format(const LogMessage& message);
    // The name of a log type ("Error", "Assert", "Warning", "Log", "Exception"); the number for any
    // other value.
    static std::string TypeName(LogType type);

    // Raised with (text, stack trace, type) for every message logged on the main thread that passes
    // the filter; messages of other threads never raise it. Scripts add their listeners here.
    static EngineEvent<std::string, std::string, LogType>& MessageReceived();

    // Drops every subscriber and queued message and lets everything pass again (tests, shutdown).
    static void Reset();
};

}  // namespace tarvix::engine
