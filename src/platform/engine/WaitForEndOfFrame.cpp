#include "platform/engine/WaitForEndOfFrame.hpp"

#include "platform/engine/detail/EngineType.hpp"

namespace tarvix::engine {

const core::Type& WaitForEndOfFrame::StaticType() {
    static const core::Type& type =
        detail::RegisterEngineType("Engine.WaitForEndOfFrame", core::Object::StaticType());
    return type;
}

}  // namespace tarvix::engine
