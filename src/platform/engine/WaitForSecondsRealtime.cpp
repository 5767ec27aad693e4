#include "platform/engine/WaitForSecondsRealtime.hpp"

#include "platform/engine/detail/EngineType.hpp"

namespace tarvix::engine {

const core::Type& WaitForSecondsRealtime::StaticType() {
    static const core::Type& type =
        detail::RegisterEngineType("Engine.WaitForSecondsRealtime", core::Object::StaticType());
    return type;
}

}  // namespace tarvix::engine
