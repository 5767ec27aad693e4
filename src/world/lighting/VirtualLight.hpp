// VirtualLight: the global values of a directional light that the shaders take without engine lights.
#pragma once

#include <string_view>

#include "platform/core/Color.hpp"
#include "platform/core/Vector3.hpp"

namespace tarvix::world {

// The unit direction that the rotation of these Euler angles (degrees) turns the backward axis into.
core::Vector3 BackwardOf(const core::Vector3& eulerDegrees);

// Publishes `directionName` = (BackwardOf(euler), 0) and `colorName` = (colour r, g, b, intensity).
void PublishVirtualLight(std::string_view directionName, const core::Vector3& eulerDegrees,
                         std::string_view colorName, const core::Color& color, float intensity);

}  // namespace tarvix::world
