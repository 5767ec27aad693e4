// Damping: critically damped smoothing of a value towards a target (the smooth-damp).
#pragma once

#include <limits>

#include "platform/core/Vector3.hpp"

namespace tarvix::core {

// Moves `current` towards `target` so that it arrives in about `smoothTime` seconds without
// overshooting; `velocity` carries the rate between calls. `maxSpeed` caps the rate; a delta of 0
// or less leaves everything unchanged.
float SmoothDamp(float current, float target, float& velocity, float smoothTime, float deltaTime,
                 float maxSpeed = std::numeric_limits<float>::infinity());
Vector3 SmoothDamp(const Vector3& current, const Vector3& target, Vector3& velocity, float smoothTime,
                   float deltaTime, float maxSpeed = std::numeric_limits<float>::infinity());

}  // namespace tarvix::core
