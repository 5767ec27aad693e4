// WaterHack: gives its object's water surface the single-sided calm-water shader.
#pragma once

#include "platform/engine/ScriptBehaviour.hpp"

namespace tarvix::world {

// At start, the material instance of its object's mesh renderer gets the shader named
// "CalmWater/Calm Water [Single Sided]"; without a mesh renderer or a material nothing changes.
// Main thread only.
class WaterHack final : public engine::ScriptBehaviour {
    TARVIX_OBJECT(WaterHack)

public:
    WaterHack() = default;

protected:
    void Start() override;
};

}  // namespace tarvix::world
