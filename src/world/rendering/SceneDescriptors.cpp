/*
 * Defines the engine type entries of four components that hold only values, each registered as an
 * engine::Behaviour under its class name.
 */
#include "world/rendering/SceneDescriptors.hpp"

namespace tarvix::world {

TARVIX_DEFINE_TYPE(MapInfo, "MapInfo", engine::Behaviour)
TARVIX_DEFINE_TYPE(ObjectMaterialDesc, "ObjectMaterialDesc", engine::Behaviour)
TARVIX_DEFINE_TYPE(TerrainMaterialDesc, "TerrainMaterialDesc", engine::Behaviour)
TARVIX_DEFINE_TYPE(SceneGridInfo, "SceneGridInfo", engine::Behaviour)

}  // namespace tarvix::world
