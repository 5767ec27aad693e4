/*
 * Component differences go to the caller's floats by reference, and the length functions build on
 * them.
 */
#include "world/math/PlanarMath.hpp"

#include <cmath>

namespace tarvix::world {

void PlanarMath::v2Sub(const core::Vector3& a, const core::Vector3& b, float& x, float& z) {
    v2Sub(a.x, a.z, b.x, b.z, x, z);
}

void PlanarMath::v2Sub(float ax, float az, float bx, float bz, float& x, float& z) {
    x = ax - bx;
    z = az - bz;
}

void PlanarMath::v3Sub(const core::Vector3& a, const core::Vector3& b, float& x, float& y, float& z) {
    x = a.x - b.x;
    y = a.y - b.y;
    z = a.z - b.z;
}

double PlanarMath::v2Length(float x, float y, bool is_sqrt) {
    // The sum is formed in float before the cast, so widening restores no lost digits.
    const double squared = static_cast<double>(x * x + y * y);
    return is_sqrt ? std::sqrt(squared) : squared;
}

double PlanarMath::SqrPlanarDistance(const core::Vector3& a, const core::Vector3& b) {
    float x = 0, z = 0;
    v2Sub(a, b, x, z);
    // Points (3, 9, 4) and (0, 0, 0) give 25.
    return v2Length(x, z, false);
}

}  // namespace tarvix::world
