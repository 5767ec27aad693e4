/*
 * Defines the engine type entry for WaitForSecondsRealtime, naming core::Object as base, not
 * SecondsWait.
 */
#include "platform/engine/WaitForSecondsRealtime.hpp"

#include "platform/engine/detail/EngineType.hpp"

namespace tarvix::engine {

TARVIX_DEFINE_ENGINE_TYPE(WaitForSecondsRealtime, "Engine.WaitForSecondsRealtime", core::Object)

}  // namespace tarvix::engine
