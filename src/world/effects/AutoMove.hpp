// AutoMove: spins its object about its own vertical axis and moves it along its own up axis.
#pragma once

#include "platform/engine/ScriptBehaviour.hpp"

namespace tarvix::world {

// Main thread only.
class AutoMove final : public engine::ScriptBehaviour {
    TARVIX_OBJECT(AutoMove)

public:
    AutoMove() = default;

    float rotSpeed = 20;  // degrees per second
    float speed = 20;     // world units per second
    float range = 0;      // set to speed at start; not read

private:
    void Start() override { range = speed; }
    void Update() override;
};

}  // namespace tarvix::world
