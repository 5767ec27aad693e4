// SceneDescriptors: value-only components that the scene data carries and no client code reads.
#pragma once

#include <array>
#include <cstdint>

#include "platform/engine/Behaviour.hpp"

namespace tarvix::world {

// Placement of the source map.
class MapInfo final : public engine::Behaviour {
    TARVIX_OBJECT(MapInfo)

public:
    float srcMapWidth = 0, srcMapHeight = 0;         // source map size
    float nOffX = 0, nOffZ = 0;                      // offset
    float nRotateX = 0, nRotateY = 0, nRotateZ = 0;  // rotation, degrees
};

// The material id of an object.
class ObjectMaterialDesc final : public engine::Behaviour {
    TARVIX_OBJECT(ObjectMaterialDesc)

public:
    uint32_t MaterialID = 0;
};

// The material ids of a terrain's four layers.
class TerrainMaterialDesc final : public engine::Behaviour {
    TARVIX_OBJECT(TerrainMaterialDesc)

public:
    std::array<uint32_t, 4> MaterialIDs{};
};

// The scene's grid.
class SceneGridInfo final : public engine::Behaviour {
    TARVIX_OBJECT(SceneGridInfo)

public:
    uint32_t GridSize = 30;  // cell side
    int32_t MaxGridX = -1;   // -1: not given
    int32_t MaxGridY = -1;   // -1: not given
};

}  // namespace tarvix::world
