/*
 * Defines the runtime type of the base event data, whose members are inline.
 */
#include "platform/engine/BaseEventData.hpp"

#include "platform/engine/detail/EngineType.hpp"

namespace tarvix::engine {

TARVIX_DEFINE_ENGINE_TYPE(BaseEventData, "Engine.EventSystems.BaseEventData", core::Object)

}  // namespace tarvix::engine
