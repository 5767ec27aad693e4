#include "platform/engine/assets/AnimationClip.hpp"

#include "platform/engine/detail/EngineType.hpp"

namespace tarvix::engine {

TARVIX_DEFINE_ENGINE_TYPE(AnimationClip, "Engine.AnimationClip", EngineObject)

}  // namespace tarvix::engine
