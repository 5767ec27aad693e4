// LogSaver: turns the errors, assertions and exceptions of the engine log into error reports.
#pragma once

#include <string>

#include "platform/engine/EngineLog.hpp"

namespace tarvix::shell {

// Only messages logged on the main thread are seen; other threads' messages make no report.
class LogSaver {
public:
    LogSaver() = delete;

    static inline const std::string logTextName;  // never set

    // Subscribes Log2File to the main thread's log messages (once; later calls do nothing).
    static void Start();
    // Unsubscribes (tests).
    static void Stop();
    // Errors, assertions and exceptions become "logString:{0}\r\nstackTrace:{1}" for the entry
    // component's LogError; other types are ignored.
    static void Log2File(const std::string& message, const std::string& stackTrace, engine::LogType type);
    static void Log(const std::string&) {}
};

}  // namespace tarvix::shell
