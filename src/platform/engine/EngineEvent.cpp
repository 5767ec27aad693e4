/*
 * Sends failures that Invoke catches from a listener to the engine log as exception entries, with
 * a prefix naming their source.
 */
#include "platform/engine/EngineEvent.hpp"

#include <string>

#include "platform/engine/EngineLog.hpp"
#include "platform/engine/detail/EngineType.hpp"

namespace tarvix::engine {

TARVIX_DEFINE_ENGINE_TYPE(EngineEventBase, "Engine.Events.EngineEvent", core::Object)

void EngineEventBase::ReportListenerFailure(std::string_view message) {
    EngineLog::LogException("event listener failed: " + std::string(message));
}

}  // namespace tarvix::engine
