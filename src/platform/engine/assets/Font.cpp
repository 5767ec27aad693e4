#include "platform/engine/assets/Font.hpp"

#include "platform/engine/detail/EngineType.hpp"

namespace tarvix::engine {

TARVIX_DEFINE_ENGINE_TYPE(Font, "Engine.Font", EngineObject)

}  // namespace tarvix::engine
