/*
 * Defines the engine type entry for WaitForEndOfFrame, based on core::Object.
 */
#include "platform/engine/WaitForEndOfFrame.hpp"

#include "platform/engine/detail/EngineType.hpp"

namespace tarvix::engine {

TARVIX_DEFINE_ENGINE_TYPE(WaitForEndOfFrame, "Engine.WaitForEndOfFrame", core::Object)

}  // namespace tarvix::engine
