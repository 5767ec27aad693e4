// Quaternion: a rotation. Left-handed, y up, +z forward; Euler angles in degrees applied z, x, then y.
#pragma once

#include "platform/core/Type.hpp"
#include "platform/core/Vector3.hpp"

namespace tarvix::core {

struct Quaternion {
    float x = 0;
    float y = 0;
    float z = 0;
    float w = 1;

    constexpr Quaternion() = default;
    constexpr Quaternion(float x_, float y_, float z_, float w_) : x(x_), y(y_), z(z_), w(w_) {}

    static constexpr Quaternion Identity() { return {0, 0, 0, 1}; }

    // Rotation by z degrees about z, then x about x, then y about y.
    static Quaternion Euler(float xDegrees, float yDegrees, float zDegrees);
    static Quaternion Euler(const Vector3& degrees) { return Euler(degrees.x, degrees.y, degrees.z); }
    // The Euler angles of this rotation, each in [0, 360).
    Vector3 EulerAngles() const;
    void SetEulerAngles(const Vector3& degrees) { *this = Euler(degrees); }

    static Quaternion AngleAxis(float degrees, const Vector3& axis);
    // The shortest rotation that turns `from` into the direction of `to`.
    static Quaternion FromToRotation(const Vector3& from, const Vector3& to);
    // The rotation whose +z looks along `forward` and whose +y lies towards `up`; identity for a zero
    // forward.
    static Quaternion LookRotation(const Vector3& forward, const Vector3& up = Vector3::Up());

    static Quaternion Inverse(const Quaternion& q);
    static float Dot(const Quaternion& a, const Quaternion& b) {
        return a.x * b.x + a.y * b.y + a.z * b.z + a.w * b.w;
    }
    // Angle in degrees between two rotations (0 for equal ones).
    static float Angle(const Quaternion& a, const Quaternion& b);
    // Spherical and normalised linear interpolation along the shorter arc, t clamped to [0, 1].
    static Quaternion Slerp(const Quaternion& a, const Quaternion& b, float t);
    static Quaternion Lerp(const Quaternion& a, const Quaternion& b, float t);
    Quaternion Normalized() const;

    // Applies b first, then a.
    friend Quaternion operator*(const Quaternion& a, const Quaternion& b) {
        return {a.w * b.x + a.x * b.w + a.y * b.z - a.z * b.y, a.w * b.y + a.y * b.w + a.z * b.x - a.x * b.z,
                a.w * b.z + a.z * b.w + a.x * b.y - a.y * b.x, a.w * b.w - a.x * b.x - a.y * b.y - a.z * b.z};
    }
    // The vector rotated.
    friend Vector3 operator*(const Quaternion& q, const Vector3& v) {
        Vector3 axis(q.x, q.y, q.z);
        Vector3 t = Vector3::Cross(axis, v) * 2.0f;
        return v + t * q.w + Vector3::Cross(axis, t);
    }
    // Equal rotations: the dot product exceeds 0.999999.
    friend bool operator==(const Quaternion& a, const Quaternion& b) { return Dot(a, b) > 0.999999f; }
};

TARVIX_DECLARE_TYPE(Quaternion);

}  // namespace tarvix::core
