/*
 * Defines the engine type entry for TextAsset, with EngineObject as its base.
 */
#include "platform/engine/TextAsset.hpp"

#include "platform/engine/detail/EngineType.hpp"

namespace tarvix::engine {

TARVIX_DEFINE_ENGINE_TYPE(TextAsset, "Engine.TextAsset", EngineObject)

}  // namespace tarvix::engine
