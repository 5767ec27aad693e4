#include "platform/engine/EngineEvent.hpp"

#include <string>

#include "platform/engine/EngineLog.hpp"
#include "platform/engine/detail/EngineType.hpp"

namespace tarvix::engine {

const core::Type& EngineEventBase::StaticType() {
    static const core::Type& type =
        detail::RegisterEngineType("Engine.Events.EngineEvent", core::Object::StaticType());
    return type;
}

void EngineEventBase::ReportListenerFailure(std::string_view message) {
    EngineLog::LogException("event listener failed: " + std::string(message));
}

}  // namespace tarvix::engine
