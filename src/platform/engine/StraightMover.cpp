/*
 * Computes straight steps on the x-z plane from its arguments alone, keeping no state between
 * calls.
 */
#include "platform/engine/StraightMover.hpp"

#include <cmath>

namespace tarvix::engine {

float StraightMover::PlanarDistance(const core::Vector3& from, const core::Vector3& to) {
    const float dx = to.x - from.x, dz = to.z - from.z;
    return std::sqrt(dx * dx + dz * dz);
}

StraightMover::Step StraightMover::Advance(const core::Vector3& from, const core::Vector3& to,
                                           float distance) {
    const float gap = PlanarDistance(from, to);
    // For a distance of zero or more this also catches a gap of zero, which would otherwise be
    // divided by below.
    if (gap <= distance) return {{to.x, from.y, to.z}, true};
    const float share = distance / gap;
    return {{from.x + (to.x - from.x) * share, from.y, from.z + (to.z - from.z) * share}, false};
}

}  // namespace tarvix::engine
