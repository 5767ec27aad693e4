// Physics: ray casts against the enabled colliders.
#pragma once

#include <limits>
#include <optional>
#include <vector>

#include "platform/core/RaycastHit.hpp"
#include "platform/engine/Ray.hpp"

namespace tarvix::engine {

class Physics {
public:
    Physics() = delete;

    // Every layer but 2 (the layer that ray casts skip unless asked for).
    static constexpr int32_t kDefaultRaycastLayers = ~(1 << 2);
    static constexpr float kInfinity = std::numeric_limits<float>::infinity();

    // The nearest hit of a collider whose object's layer is in `layerMask`, within `maxDistance`.
    static std::optional<core::RaycastHit> Raycast(const Ray& ray, float maxDistance = kInfinity,
                                                   int32_t layerMask = kDefaultRaycastLayers);
    // Every such hit, nearest first.
    static std::vector<core::RaycastHit> RaycastAll(const Ray& ray, float maxDistance = kInfinity,
                                                    int32_t layerMask = kDefaultRaycastLayers);
};

}  // namespace tarvix::engine
