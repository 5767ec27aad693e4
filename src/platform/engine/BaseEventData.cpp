#include "platform/engine/BaseEventData.hpp"

#include "platform/engine/detail/EngineType.hpp"

namespace tarvix::engine {

const core::Type& BaseEventData::StaticType() {
    static const core::Type& type =
        detail::RegisterEngineType("Engine.EventSystems.BaseEventData", core::Object::StaticType());
    return type;
}

}  // namespace tarvix::engine
