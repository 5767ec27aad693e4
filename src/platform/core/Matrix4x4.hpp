// Matrix4x4: a 4 by 4 float matrix acting on column vectors. The linear index runs column after
// column (index = column * 4 + row). Camera matrices follow the clip-space convention with x, y
// and z each in [-1, 1] after the divide, and a view looks down its negative z axis.
#pragma once

#include <array>

#include "platform/core/Quaternion.hpp"
#include "platform/core/Type.hpp"
#include "platform/core/Vector3.hpp"
#include "platform/core/Vector4.hpp"

namespace tarvix::core {

struct Matrix4x4 {
    std::array<float, 16> m{};  // column after column

    static Matrix4x4 Zero() { return {}; }
    static Matrix4x4 Identity();
    // From 16 values in linear-index order.
    static Matrix4x4 FromLinear(const std::array<float, 16>& values) { return {values}; }

    float& operator[](int index) { return m[static_cast<size_t>(index)]; }
    float operator[](int index) const { return m[static_cast<size_t>(index)]; }
    float& At(int row, int column) { return m[static_cast<size_t>(column * 4 + row)]; }
    float At(int row, int column) const { return m[static_cast<size_t>(column * 4 + row)]; }

    Vector4 GetRow(int row) const;
    Vector4 GetColumn(int column) const;
    void SetRow(int row, const Vector4& values);
    void SetColumn(int column, const Vector4& values);

    // Translation, then rotation, then scale, applied to a point right to left: T * R * S.
    static Matrix4x4 TRS(const Vector3& position, const Quaternion& rotation, const Vector3& scale);
    static Matrix4x4 Translate(const Vector3& offset) {
        return TRS(offset, Quaternion::Identity(), Vector3::One());
    }
    static Matrix4x4 Rotate(const Quaternion& rotation) { return TRS({}, rotation, Vector3::One()); }
    static Matrix4x4 Scale(const Vector3& scale) { return TRS({}, Quaternion::Identity(), scale); }

    // Vertical field of view in degrees; maps the near plane to z = -1 and the far plane to z = +1.
    static Matrix4x4 Perspective(float fieldOfViewDegrees, float aspect, float zNear, float zFar);
    static Matrix4x4 Ortho(float left, float right, float bottom, float top, float zNear, float zFar);
    // The world-to-view matrix of an eye at `eye` looking at `target`, the view looking down -z.
    static Matrix4x4 LookAtView(const Vector3& eye, const Vector3& target, const Vector3& up = Vector3::Up());

    float Determinant() const;
    // The inverse, or the zero matrix for a singular one.
    Matrix4x4 Inverse() const;
    Matrix4x4 Transpose() const;
    bool IsIdentity() const { return *this == Identity(); }

    // A point with w = 1, divided by the resulting w (projections included).
    Vector3 MultiplyPoint(const Vector3& point) const;
    // A point through the upper 3 by 4 part only (affine matrices).
    Vector3 MultiplyPoint3x4(const Vector3& point) const;
    // A direction: the upper 3 by 3 part only.
    Vector3 MultiplyVector(const Vector3& direction) const;

    friend Matrix4x4 operator*(const Matrix4x4& a, const Matrix4x4& b);
    friend Vector4 operator*(const Matrix4x4& a, const Vector4& v);
    friend bool operator==(const Matrix4x4& a, const Matrix4x4& b) { return a.m == b.m; }
};

TARVIX_DECLARE_TYPE(Matrix4x4);

}  // namespace tarvix::core
