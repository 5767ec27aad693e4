#include "platform/engine/WaitForSeconds.hpp"

#include "platform/engine/detail/EngineType.hpp"

namespace tarvix::engine {

const core::Type& WaitForSeconds::StaticType() {
    static const core::Type& type =
        detail::RegisterEngineType("Engine.WaitForSeconds", core::Object::StaticType());
    return type;
}

}  // namespace tarvix::engine
