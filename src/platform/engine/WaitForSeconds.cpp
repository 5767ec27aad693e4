/*
 * Defines the engine type entry for WaitForSeconds, naming core::Object as base, not SecondsWait.
 */
#include "platform/engine/WaitForSeconds.hpp"

#include "platform/engine/detail/EngineType.hpp"

namespace tarvix::engine {

TARVIX_DEFINE_ENGINE_TYPE(WaitForSeconds, "Engine.WaitForSeconds", core::Object)

}  // namespace tarvix::engine
