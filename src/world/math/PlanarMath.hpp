// PlanarMath: differences and squared lengths on the x-z plane, for the field's distance tests.
#pragma once

#include "platform/core/Vector3.hpp"

namespace tarvix::world {

// Lengths are squared in single precision and widened to double; the field compares them squared.
class PlanarMath {
public:
    PlanarMath() = delete;

    // x = a.x - b.x, z = a.z - b.z; y is ignored.
    static void v2Sub(const core::Vector3& a, const core::Vector3& b, float& x, float& z);
    static void v2Sub(float ax, float az, float bx, float bz, float& x, float& z);
    static void v3Sub(const core::Vector3& a, const core::Vector3& b, float& x, float& y, float& z);
    // x*x + y*y, with is_sqrt its square root in double precision.
    static double v2Length(float x, float y, bool is_sqrt);
    // The squared planar distance of two points: v2Length of their v2Sub.
    static double SqrPlanarDistance(const core::Vector3& a, const core::Vector3& b);
};

}  // namespace tarvix::world
