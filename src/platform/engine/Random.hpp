// Random: the engine's seedable random source.
#pragma once

#include <cstdint>

#include "platform/core/Vector3.hpp"

namespace tarvix::engine {

// One process-wide sequence (xorshift128), seeded from the clock at start unless InitState is called.
// Main thread only.
class Random {
public:
    Random() = delete;

    // Restarts the sequence: the same seed gives the same values.
    static void InitState(int32_t seed);
    // An integer in [min, max): the top is excluded; min when max <= min.
    static int32_t Range(int32_t min, int32_t max);
    // A float in [min, max], both ends included (the ends may come in either order).
    static float Range(float min, float max);
    // A float in [0, 1], both ends included.
    static float Value();
    // A direction drawn uniformly over the unit sphere.
    static core::Vector3 OnUnitSphere();
};

}  // namespace tarvix::engine
