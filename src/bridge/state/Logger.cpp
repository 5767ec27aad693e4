// Logger: routes texts to the installed sink or to the engine log.
#include "bridge/state/Logger.hpp"

#include "platform/engine/EngineLog.hpp"

namespace tarvix::bridge {

// Funnels every log call into one write, which hands the text to the process-wide sink or, when
// none is set, to the engine log.
std::function<void(Logger::Level, const std::string&)> Logger::LogAction;

void Logger::Log(const std::string& msg, bool) { write(Level::Debug, msg); }

void Logger::LogError(const std::string& msg, bool) { write(Level::Error, msg); }

void Logger::LogWarning(const std::string& msg) { write(Level::Warning, msg); }

void Logger::write(Level level, const std::string& msg) {
    // The sink replaces the engine log instead of adding to it. It must not log through Logger
    // itself, or it would re-enter here without end.
    if (LogAction) {
        LogAction(level, msg);
        return;
    }
    switch (level) {
        case Level::Debug:
            engine::EngineLog::Log(msg);
            break;
        case Level::Warning:
            engine::EngineLog::LogWarning(msg);
            break;
        case Level::Error:
            engine::EngineLog::LogError(msg);
            break;
    }
}

}  // namespace tarvix::bridge
