/*
 * Defines the types of the hide/show list pair and its holder component.
 */
#include "world/rendering/SceneQualityCfg.hpp"

namespace tarvix::world {

TARVIX_DEFINE_TYPE(SceneQualityInfo, "SceneQualityInfo", core::Object)
TARVIX_DEFINE_TYPE(SceneQualityCfg, "SceneQualityCfg", engine::Behaviour)

}  // namespace tarvix::world
