// Quaternion: Euler conversion, constructed rotations and interpolation, computed in double.
#include "platform/core/Quaternion.hpp"

#include <algorithm>
#include <cmath>
#include <numbers>

namespace tarvix::core {
namespace {

// Builds rotations from angles, axes and directions, reads angles back out of them and blends
// between them, with two vector functions that rest on the same arithmetic. LookRotation assembles
// three perpendicular axes for FromAxes, and falls back to FromToRotation when they cannot be
// formed; that in turn uses AngleAxis for half turns. EulerAngles goes the other way, through a
// matrix and WrapDegrees. Nothing here keeps state, so calls may come in any order. Degenerate
// input such as a zero axis or direction gets a fallback value, which keeps a division by zero out
// of the result.
constexpr double kDegrees = 180.0 / std::numbers::pi;
constexpr double kRadians = std::numbers::pi / 180.0;

struct Rotation3 {
    double m[3][3];  // row-major rotation matrix
};

Rotation3 ToMatrix(const Quaternion& q) {
    double x = q.x, y = q.y, z = q.z, w = q.w;
    // These products give a pure rotation for a unit quaternion only, which is why EulerAngles
    // normalises first.
    return {{{1 - 2 * (y * y + z * z), 2 * (x * y - z * w), 2 * (x * z + y * w)},
             {2 * (x * y + z * w), 1 - 2 * (x * x + z * z), 2 * (y * z - x * w)},
             {2 * (x * z - y * w), 2 * (y * z + x * w), 1 - 2 * (x * x + y * y)}}};
}

// The rotation whose columns are the given orthonormal axes.
Quaternion FromAxes(const Vector3& right, const Vector3& up, const Vector3& forward) {
    double m00 = right.x, m10 = right.y, m20 = right.z;
    double m01 = up.x, m11 = up.y, m21 = up.z;
    double m02 = forward.x, m12 = forward.y, m22 = forward.z;
    double trace = m00 + m11 + m22;
    double x, y, z, w;
    // Each branch takes the root for a component that is large enough to divide by. Identity has
    // trace 3, so s = 4 and w = 1; a half turn about y has trace -1 and goes to the m11 branch,
    // where s = 4, y = 1 and w = 0.
    if (trace > 0) {
        double s = std::sqrt(trace + 1) * 2;
        w = s / 4, x = (m21 - m12) / s, y = (m02 - m20) / s, z = (m10 - m01) / s;
    } else if (m00 > m11 && m00 > m22) {
        double s = std::sqrt(1 + m00 - m11 - m22) * 2;
        w = (m21 - m12) / s, x = s / 4, y = (m01 + m10) / s, z = (m02 + m20) / s;
    } else if (m11 > m22) {
        double s = std::sqrt(1 + m11 - m00 - m22) * 2;
        w = (m02 - m20) / s, x = (m01 + m10) / s, y = s / 4, z = (m12 + m21) / s;
    } else {
        double s = std::sqrt(1 + m22 - m00 - m11) * 2;
        w = (m10 - m01) / s, x = (m02 + m20) / s, y = (m12 + m21) / s, z = s / 4;
    }
    return Quaternion(static_cast<float>(x), static_cast<float>(y), static_cast<float>(z),
                      static_cast<float>(w))
        .Normalized();
}

float WrapDegrees(double degrees) {
    double wrapped = std::fmod(degrees, 360.0);
    // fmod keeps the sign of its input, so -90 stays -90 and becomes 270 here.
    if (wrapped < 0) wrapped += 360.0;
    float result = static_cast<float>(wrapped);
    // A tiny negative angle such as -1e-9 becomes just under 360 in double and rounds to 360.0f,
    // which would break the half-open range.
    return result >= 360.0f ? 0.0f : result;
}

}  // namespace

float Vector3::Angle(const Vector3& from, const Vector3& to) {
    double lengths = std::sqrt(static_cast<double>(from.SqrMagnitude()) * to.SqrMagnitude());
    if (lengths < 1e-15) return 0;
    // Rounding can push the quotient slightly past 1, where acos returns NaN.
    double cosine = std::clamp(Dot(from, to) / lengths, -1.0, 1.0);
    return static_cast<float>(std::acos(cosine) * kDegrees);
}

Vector3 Vector3::Slerp(const Vector3& from, const Vector3& to, float t) {
    t = std::clamp(t, 0.0f, 1.0f);
    float fromLength = from.Magnitude(), toLength = to.Magnitude();
    // A vector this short has no dependable direction to turn, so the blend is a straight line.
    if (fromLength < 1e-5f || toLength < 1e-5f) return Lerp(from, to, t);
    Vector3 axis = Cross(from, to);
    float angle = Angle(from, to);
    // A vanishing cross product means parallel or opposite arrows; the angle tells which. Parallel
    // ones need a change of length and no turn.
    if (axis.SqrMagnitude() < 1e-12f) {
        if (angle < 90) return from.Normalized() * (fromLength + (toLength - fromLength) * t);
        // Opposite arrows: turn about any axis perpendicular to `from`.
        axis = Cross(Right(), from);
        // `from` lies along the x axis, so the first cross product vanished as well.
        if (axis.SqrMagnitude() < 1e-12f) axis = Cross(Up(), from);
    }
    // Direction and length are blended separately: from (1, 0, 0) to (0, 3, 0) at t = 0.5 turns 45
    // degrees and has length 2.
    Vector3 direction = Quaternion::AngleAxis(angle * t, axis) * (from / fromLength);
    return direction * (fromLength + (toLength - fromLength) * t);
}

Quaternion Quaternion::Euler(float xDegrees, float yDegrees, float zDegrees) {
    auto axisRotation = [](double degrees, int axis) {
        double half = degrees * kRadians / 2;
        float s = static_cast<float>(std::sin(half));
        float c = static_cast<float>(std::cos(half));
        return Quaternion(axis == 0 ? s : 0, axis == 1 ? s : 0, axis == 2 ? s : 0, c);
    };
    // The right-hand factor acts first, so this order is the z, x, y convention that EulerAngles
    // inverts; changing one requires changing the other.
    return axisRotation(yDegrees, 1) * axisRotation(xDegrees, 0) * axisRotation(zDegrees, 2);
}

Vector3 Quaternion::EulerAngles() const {
    Rotation3 r = ToMatrix(Normalized());
    // For the y * x * z product this matrix element is minus the sine of x. asin then yields -90
    // to 90 degrees, so Euler(100, 0, 0) reads back as (80, 180, 180), the same rotation in other
    // angles.
    double sinX = std::clamp(-r.m[1][2], -1.0, 1.0);
    double x = std::asin(sinX);
    double y, z;
    // Both atan2 calls take arguments scaled by the cosine of x, which fades to nothing within
    // about 0.03 degrees of vertical.
    if (std::abs(sinX) < 0.9999999) {
        y = std::atan2(r.m[0][2], r.m[2][2]);
        z = std::atan2(r.m[1][0], r.m[1][1]);
    } else {
        // Looking straight up or down: y and z turn about the same axis; all of it goes to y.
        y = std::atan2(-r.m[2][0], r.m[0][0]);
        z = 0;
    }
    return {WrapDegrees(x * kDegrees), WrapDegrees(y * kDegrees), WrapDegrees(z * kDegrees)};
}

Quaternion Quaternion::AngleAxis(float degrees, const Vector3& axis) {
    Vector3 unit = axis.Normalized();
    if (unit.SqrMagnitude() == 0) return Identity();
    double half = degrees * kRadians / 2;
    float s = static_cast<float>(std::sin(half));
    return {unit.x * s, unit.y * s, unit.z * s, static_cast<float>(std::cos(half))};
}

Quaternion Quaternion::FromToRotation(const Vector3& from, const Vector3& to) {
    Vector3 a = from.Normalized();
    Vector3 b = to.Normalized();
    if (a.SqrMagnitude() == 0 || b.SqrMagnitude() == 0) return Identity();
    float cosine = Vector3::Dot(a, b);
    // Near a half turn both the cross product and 1 + cosine approach zero, leaving nothing
    // reliable to normalise.
    if (cosine < -0.999999f) {
        // Opposite directions: half a turn about any axis perpendicular to `from`.
        Vector3 axis = Vector3::Cross(Vector3::Right(), a);
        if (axis.SqrMagnitude() < 1e-6f) axis = Vector3::Cross(Vector3::Up(), a);
        return AngleAxis(180, axis);
    }
    Vector3 axis = Vector3::Cross(a, b);
    // The cross product has length sin(angle) and w is 1 + cos(angle), which is the half-angle
    // quaternion times a common factor that Normalized removes. For 90 degrees about z, (0, 0, 1,
    // 1) becomes (0, 0, 0.707, 0.707).
    return Quaternion(axis.x, axis.y, axis.z, 1 + cosine).Normalized();
}

Quaternion Quaternion::LookRotation(const Vector3& forward, const Vector3& up) {
    Vector3 f = forward.Normalized();
    if (f.SqrMagnitude() == 0) return Identity();
    Vector3 right = Vector3::Cross(up, f);
    // With `up` zero or parallel to `forward` the roll is undetermined, so the shortest turn from
    // +z is used.
    if (right.SqrMagnitude() < 1e-12f) return FromToRotation(Vector3::Forward(), f);
    right = right.Normalized();
    // The second axis is recomputed because the given `up` need not be perpendicular to `forward`;
    // crossing two perpendicular unit vectors gives a unit vector.
    return FromAxes(right, Vector3::Cross(f, right), f);
}

Quaternion Quaternion::Inverse(const Quaternion& q) {
    float norm = Dot(q, q);
    if (norm == 0) return q;
    // Dividing by the squared length makes this a true inverse for non-unit quaternions too; for a
    // unit one it is just the conjugate.
    return {-q.x / norm, -q.y / norm, -q.z / norm, q.w / norm};
}

float Quaternion::Angle(const Quaternion& a, const Quaternion& b) {
    // q and -q are the same rotation, so the sign of the dot product is dropped.
    float dot = std::min(std::abs(Dot(a.Normalized(), b.Normalized())), 1.0f);
    return dot > 0.999999f ? 0.0f : static_cast<float>(std::acos(dot) * 2 * kDegrees);
}

Quaternion Quaternion::Slerp(const Quaternion& a, const Quaternion& b, float t) {
    t = std::clamp(t, 0.0f, 1.0f);
    double cosine = Dot(a, b);
    // Negating b when the dot product is negative keeps the rotation but picks the shorter arc.
    double sign = cosine < 0 ? -1 : 1;
    cosine *= sign;
    double wa = 1 - t, wb = t * sign;
    // Close to 1 the division by the sine loses precision, so the linear weights stand. This also
    // keeps a cosine rounded above 1 away from acos. The cosine is an angle only for unit inputs,
    // which the caller must supply.
    if (cosine < 0.9995) {
        double angle = std::acos(cosine);
        double s = std::sin(angle);
        wa = std::sin((1 - t) * angle) / s;
        wb = std::sin(t * angle) / s * sign;
    }
    return Quaternion(static_cast<float>(wa * a.x + wb * b.x), static_cast<float>(wa * a.y + wb * b.y),
                      static_cast<float>(wa * a.z + wb * b.z), static_cast<float>(wa * a.w + wb * b.w))
        .Normalized();
}

Quaternion Quaternion::Lerp(const Quaternion& a, const Quaternion& b, float t) {
    t = std::clamp(t, 0.0f, 1.0f);
    float sign = Dot(a, b) < 0 ? -1.0f : 1.0f;
    float wa = 1 - t, wb = t * sign;
    return Quaternion(wa * a.x + wb * b.x, wa * a.y + wb * b.y, wa * a.z + wb * b.z, wa * a.w + wb * b.w)
        .Normalized();
}

Quaternion Quaternion::Normalized() const {
    float length = std::sqrt(Dot(*this, *this));
    // A quaternion without usable length describes no rotation, and dividing by it would give
    // infinities or NaN.
    if (length < 1e-12f) return Identity();
    return {x / length, y / length, z / length, w / length};
}

}  // namespace tarvix::core
