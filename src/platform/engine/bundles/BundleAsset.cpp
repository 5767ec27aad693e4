#include "platform/engine/bundles/BundleAsset.hpp"

#include "platform/engine/detail/EngineType.hpp"

namespace tarvix::engine {

const core::Type& BundleAsset::StaticType() {
    static const core::Type& type =
        detail::RegisterEngineType("Engine.BundleAsset", EngineObject::StaticType());
    return type;
}

}  // namespace tarvix::engine
