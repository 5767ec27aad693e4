/*
 * Keeps a process-wide list of walkable rectangles and answers point queries by scanning it. Add
 * puts the corners in order, and the containment test and the clamping rely on that. ClosestPoint
 * asks Contains first, so its search runs with at least one area present.
 */
#include "platform/engine/WalkableRegion.hpp"

#include <algorithm>
#include <limits>

namespace tarvix::engine {

namespace {

std::vector<WalkableArea>& areas() {
    static std::vector<WalkableArea> list;
    return list;
}

bool inside(const WalkableArea& area, const core::Vector3& point) {
    return point.x >= area.minX && point.x <= area.maxX && point.z >= area.minZ && point.z <= area.maxZ;
}

core::Vector3 clampInto(const WalkableArea& area, const core::Vector3& point) {
    return {std::clamp(point.x, area.minX, area.maxX), point.y, std::clamp(point.z, area.minZ, area.maxZ)};
}

}  // namespace

void WalkableRegion::Add(const WalkableArea& area) {
    // std::clamp requires its lower bound not to exceed the upper, so swapped corners are sorted
    // here.
    areas().push_back({std::min(area.minX, area.maxX), std::min(area.minZ, area.maxZ),
                       std::max(area.minX, area.maxX), std::max(area.minZ, area.maxZ)});
}

void WalkableRegion::Clear() { areas().clear(); }

const std::vector<WalkableArea>& WalkableRegion::Areas() { return areas(); }

bool WalkableRegion::Contains(const core::Vector3& point) {
    if (areas().empty()) return true;
    return std::any_of(areas().begin(), areas().end(),
                       [&](const WalkableArea& a) { return inside(a, point); });
}

core::Vector3 WalkableRegion::ClosestPoint(const core::Vector3& point) {
    if (Contains(point)) return point;
    core::Vector3 best = point;
    float bestGap = std::numeric_limits<float>::infinity();
    for (const WalkableArea& area : areas()) {
        const core::Vector3 candidate = clampInto(area, point);
        const float dx = candidate.x - point.x, dz = candidate.z - point.z;
        // Squared distances suffice for comparing. From x = 5, an area ending at 2 has gap 9 and
        // one starting at 7 has gap 4, so the second wins; a tie keeps the earlier area.
        if (dx * dx + dz * dz < bestGap) {
            bestGap = dx * dx + dz * dz;
            best = candidate;
        }
    }
    return best;
}

}  // namespace tarvix::engine
