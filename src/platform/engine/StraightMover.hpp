// StraightMover: one frame of movement in a straight line on the x-z plane, without avoidance.
#pragma once

#include "platform/core/Vector3.hpp"

namespace tarvix::engine {

class StraightMover {
public:
    StraightMover() = delete;

    struct Step {
        core::Vector3 position;  // where the mover is after the step (y unchanged)
        bool arrived = false;    // the step reached the destination
    };

    // Distance from `from` to `to` ignoring y.
    static float PlanarDistance(const core::Vector3& from, const core::Vector3& to);
    // Moves `from` up to `distance` towards `to` on the x-z plane; a step that would pass the
    // destination stops on it.
    static Step Advance(const core::Vector3& from, const core::Vector3& to, float distance);
};

}  // namespace tarvix::engine
