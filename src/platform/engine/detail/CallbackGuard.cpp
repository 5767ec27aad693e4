/*
 * Builds the log line for a failed callback, such as "Update of <object> failed: <message>",
 * naming the engine when there is no object.
 */
#include "platform/engine/detail/CallbackGuard.hpp"

#include <string>

#include "platform/engine/EngineLog.hpp"
#include "platform/engine/EngineObject.hpp"

namespace tarvix::engine::detail {

void ReportCallbackFailure(const EngineObject* where, std::string_view callback, std::string_view message) {
    std::string place = where ? where->ToString() : std::string("the engine");
    EngineLog::LogException(std::string(callback) + " of " + place + " failed: " + std::string(message));
}

}  // namespace tarvix::engine::detail
