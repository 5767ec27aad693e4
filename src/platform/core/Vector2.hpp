// Vector2: two-component float vector.
#pragma once

#include "platform/core/Type.hpp"
#include "platform/core/detail/VectorOps.hpp"

namespace tarvix::core {

// Holds an x and y pair that starts at zero, and passes itself to the VectorOps base as the type
// to work on.
struct Vector2 : detail::VectorOps<Vector2, 2> {
    float x = 0;
    float y = 0;

    constexpr Vector2() = default;
    constexpr Vector2(float x_, float y_) : x(x_), y(y_) {}

    static constexpr Vector2 Zero() { return {0, 0}; }
    static constexpr Vector2 One() { return {1, 1}; }
    static constexpr Vector2 Up() { return {0, 1}; }
    static constexpr Vector2 Right() { return {1, 0}; }

    // The order matters to indexed access: v.*kComponents[1] is v.y.
    static constexpr float Vector2::*kComponents[] = {&Vector2::x, &Vector2::y};
};

TARVIX_DECLARE_TYPE(Vector2);

}  // namespace tarvix::core
