// WalkableRegion: the ground that navigation agents may stand on, as rectangles of the x-z plane.
#pragma once

#include <vector>

#include "platform/core/Vector3.hpp"

namespace tarvix::engine {

// One walkable rectangle, edges included; y is not part of the test.
struct WalkableArea {
    float minX = 0;
    float minZ = 0;
    float maxX = 0;
    float maxZ = 0;
};

// With no area defined the whole plane is walkable; once areas exist, a point is walkable when it
// lies in one of them. The engine's reset (FrameLoop::Reset) forgets every area. Main thread only.
class WalkableRegion {
public:
    WalkableRegion() = delete;

    // Adds an area; its corners may come in either order.
    static void Add(const WalkableArea& area);
    // Forgets every area (the whole plane is walkable again).
    static void Clear();
    static const std::vector<WalkableArea>& Areas();

    static bool Contains(const core::Vector3& point);
    // The walkable point nearest to `point` on the x-z plane (its y kept); `point` itself when walkable.
    static core::Vector3 ClosestPoint(const core::Vector3& point);
};

}  // namespace tarvix::engine
