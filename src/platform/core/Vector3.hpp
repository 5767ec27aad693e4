// Vector3: three-component float vector; left-handed, y up, +z forward.
#pragma once

#include "platform/core/Type.hpp"
#include "platform/core/detail/VectorOps.hpp"

namespace tarvix::core {

struct Vector3 : detail::VectorOps<Vector3, 3> {
    float x = 0;
    float y = 0;
    float z = 0;

    constexpr Vector3() = default;
    constexpr Vector3(float x_, float y_, float z_) : x(x_), y(y_), z(z_) {}

    static constexpr Vector3 Zero() { return {0, 0, 0}; }
    static constexpr Vector3 One() { return {1, 1, 1}; }
    static constexpr Vector3 Up() { return {0, 1, 0}; }
    static constexpr Vector3 Down() { return {0, -1, 0}; }
    static constexpr Vector3 Left() { return {-1, 0, 0}; }
    static constexpr Vector3 Right() { return {1, 0, 0}; }
    static constexpr Vector3 Forward() { return {0, 0, 1}; }
    static constexpr Vector3 Back() { return {0, 0, -1}; }

    static Vector3 Cross(const Vector3& a, const Vector3& b) {
        return {a.y * b.z - a.z * b.y, a.z * b.x - a.x * b.z, a.x * b.y - a.y * b.x};
    }
    // Unsigned angle in degrees; 0 when either vector is too short.
    static float Angle(const Vector3& from, const Vector3& to);
    // Treating both as arrows from the origin: the direction turned through the angle between them
    // and the length interpolated, t clamped to [0, 1]; a straight line when either is too short.
    static Vector3 Slerp(const Vector3& from, const Vector3& to, float t);

    static constexpr float Vector3::*kComponents[] = {&Vector3::x, &Vector3::y, &Vector3::z};
};

TARVIX_DECLARE_TYPE(Vector3);

}  // namespace tarvix::core
