#include "platform/engine/TextAsset.hpp"

#include "platform/engine/detail/EngineType.hpp"

namespace tarvix::engine {

const core::Type& TextAsset::StaticType() {
    static const core::Type& type =
        detail::RegisterEngineType("Engine.TextAsset", EngineObject::StaticType());
    return type;
}

}  // namespace tarvix::engine
