// Ray: a half line from an origin along a unit direction.
#pragma once

#include "platform/core/Type.hpp"
#include "platform/core/Vector3.hpp"

namespace tarvix::engine {

struct Ray {
    Ray() = default;
    // The direction is normalised.
    Ray(const core::Vector3& origin, const core::Vector3& direction)
        : origin(origin), direction(direction.Normalized()) {}

    core::Vector3 GetPoint(float distance) const { return origin + direction * distance; }

    core::Vector3 origin{0, 0, 0};     // world point the ray starts from
    core::Vector3 direction{0, 0, 1};  // unit length
};

TARVIX_DECLARE_TYPE(Ray);

}  // namespace tarvix::engine
