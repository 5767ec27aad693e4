// Vector4: four-component float vector.
#pragma once

#include "platform/core/Type.hpp"
#include "platform/core/detail/VectorOps.hpp"

namespace tarvix::core {

struct Vector4 : detail::VectorOps<Vector4, 4> {
    float x = 0;
    float y = 0;
    float z = 0;
    float w = 0;

    constexpr Vector4() = default;
    constexpr Vector4(float x_, float y_, float z_, float w_) : x(x_), y(y_), z(z_), w(w_) {}

    static constexpr float Vector4::*kComponents[] = {&Vector4::x, &Vector4::y, &Vector4::z, &Vector4::w};
};

TARVIX_DECLARE_TYPE(Vector4);

}  // namespace tarvix::core
