// Logger: the bridge's logging front; a replaceable sink in front of the engine log.
#pragma once

#include <cstdint>
#include <functional>
#include <string>

namespace tarvix::bridge {

class Logger {
public:
    enum class Level : int32_t { Debug = 0, Warning = 1, Error = 2 };

    Logger() = delete;

    // Receives every text when set; otherwise texts go to the engine log.
    static std::function<void(Level level, const std::string& text)> LogAction;

    // `hasStacktrace` is accepted for the callers' sake and has no effect.
    static void Log(const std::string& msg, bool hasStacktrace = false);
    static void LogError(const std::string& msg, bool hasStacktrace = true);
    static void LogWarning(const std::string& msg);

private:
    static void write(Level level, const std::string& msg);
};

}  // namespace tarvix::bridge
