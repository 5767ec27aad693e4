/*
 * Defines the engine type of BundleAsset, with EngineObject as its base.
 */
#include "platform/engine/bundles/BundleAsset.hpp"

#include "platform/engine/detail/EngineType.hpp"

namespace tarvix::engine {

TARVIX_DEFINE_ENGINE_TYPE(BundleAsset, "Engine.BundleAsset", EngineObject)

}  // namespace tarvix::engine
