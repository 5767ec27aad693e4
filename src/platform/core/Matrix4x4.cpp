// Matrix4x4: products, the inverse and the constructed transform and camera matrices.
#include "platform/core/Matrix4x4.hpp"

#include <cmath>
#include <numbers>

#include "platform/core/Boxed.hpp"

namespace tarvix::core {
namespace {

// The 3 by 3 minor's determinant of the rows and columns other than `row` and `column`.
double Minor(const Matrix4x4& a, int row, int column) {
    // Collects the three remaining indices in ascending order: leaving out row 1 gives rows 0, 2
    // and 3.
    int rows[3], columns[3];
    for (int i = 0, r = 0, c = 0; i < 4; ++i) {
        if (i != row) rows[r++] = i;
        if (i != column) columns[c++] = i;
    }
    auto e = [&](int i, int j) { return static_cast<double>(a.At(rows[i], columns[j])); };
    return e(0, 0) * (e(1, 1) * e(2, 2) - e(1, 2) * e(2, 1)) -
           e(0, 1) * (e(1, 0) * e(2, 2) - e(1, 2) * e(2, 0)) +
           e(0, 2) * (e(1, 0) * e(2, 1) - e(1, 1) * e(2, 0));
}

// The sign alternates like a chessboard: (0, 1) has an odd sum and is negated, (1, 1) is not.
double Cofactor(const Matrix4x4& a, int row, int column) {
    return ((row + column) % 2 ? -1.0 : 1.0) * Minor(a, row, column);
}

// Expands along row 0 and stays in double, so Inverse divides by the determinant before it is
// rounded to float.
double DeterminantOf(const Matrix4x4& a) {
    double sum = 0;
    for (int column = 0; column < 4; ++column) sum += a.At(0, column) * Cofactor(a, 0, column);
    return sum;
}

}  // namespace

Matrix4x4 Matrix4x4::Identity() {
    Matrix4x4 result;
    for (int i = 0; i < 4; ++i) result.At(i, i) = 1;
    return result;
}

Vector4 Matrix4x4::GetRow(int row) const { return {At(row, 0), At(row, 1), At(row, 2), At(row, 3)}; }
Vector4 Matrix4x4::GetColumn(int column) const {
    return {At(0, column), At(1, column), At(2, column), At(3, column)};
}
void Matrix4x4::SetRow(int row, const Vector4& values) {
    At(row, 0) = values.x, At(row, 1) = values.y, At(row, 2) = values.z, At(row, 3) = values.w;
}
void Matrix4x4::SetColumn(int column, const Vector4& values) {
    At(0, column) = values.x, At(1, column) = values.y, At(2, column) = values.z, At(3, column) = values.w;
}

Matrix4x4 Matrix4x4::TRS(const Vector3& position, const Quaternion& rotation, const Vector3& scale) {
    Matrix4x4 result;
    // The columns are the images of the three axes, each rotated and then stretched by its own
    // scale factor, which equals T * R * S without multiplying three matrices.
    const Vector3 axes[] = {rotation * Vector3::Right() * scale.x, rotation * Vector3::Up() * scale.y,
                            rotation * Vector3::Forward() * scale.z};
    for (int column = 0; column < 3; ++column)
        result.SetColumn(column, {axes[column].x, axes[column].y, axes[column].z, 0});
    result.SetColumn(3, {position.x, position.y, position.z, 1});
    return result;
}

Matrix4x4 Matrix4x4::Perspective(float fieldOfViewDegrees, float aspect, float zNear, float zFar) {
    // Dividing by 360 rather than 180 halves the angle while converting it to radians: 90 degrees
    // gives tan(45 degrees) = 1, so y keeps its size before the divide.
    double cotangent = 1.0 / std::tan(fieldOfViewDegrees * std::numbers::pi / 360.0);
    double depth = static_cast<double>(zNear) - zFar;
    Matrix4x4 result;
    result.At(0, 0) = static_cast<float>(cotangent / aspect);
    result.At(1, 1) = static_cast<float>(cotangent);
    // With near 1 and far 3, depth is -2 and the two entries are -2 and -3. A point at z = -1
    // gives (2 - 3) / 1 = -1, and one at z = -3 gives (6 - 3) / 3 = 1.
    result.At(2, 2) = static_cast<float>((static_cast<double>(zFar) + zNear) / depth);
    result.At(2, 3) = static_cast<float>(2.0 * zFar * zNear / depth);
    // Makes the resulting w equal to -z, the distance in front of the view, so the later divide
    // shrinks far points.
    result.At(3, 2) = -1;
    return result;
}

// Each axis is scaled and shifted onto [-1, 1]: left 0 and right 10 give scale 0.2 and offset -1,
// so x = 10 lands on 1. The two bounds of an axis must differ, as their difference is a divisor.
// The identity's last row keeps w at 1.
Matrix4x4 Matrix4x4::Ortho(float left, float right, float bottom, float top, float zNear, float zFar) {
    Matrix4x4 result = Identity();
    result.At(0, 0) = 2 / (right - left);
    result.At(1, 1) = 2 / (top - bottom);
    result.At(2, 2) = -2 / (zFar - zNear);
    result.At(0, 3) = -(right + left) / (right - left);
    result.At(1, 3) = -(top + bottom) / (top - bottom);
    result.At(2, 3) = -(zFar + zNear) / (zFar - zNear);
    return result;
}

Matrix4x4 Matrix4x4::LookAtView(const Vector3& eye, const Vector3& target, const Vector3& up) {
    Matrix4x4 cameraToWorld = TRS(eye, Quaternion::LookRotation(target - eye, up), Vector3::One());
    // The inverse takes world points into the eye's frame, where the target lies along +z. The
    // flip stands on the left so that it acts last, in that frame, and turns what is ahead to
    // negative z.
    return Scale({1, 1, -1}) * cameraToWorld.Inverse();
}

float Matrix4x4::Determinant() const { return static_cast<float>(DeterminantOf(*this)); }

Matrix4x4 Matrix4x4::Inverse() const {
    double determinant = DeterminantOf(*this);
    // The cutoff applies to the determinant, not to the individual scales: a uniform scale of
    // 1e-11 has determinant 1e-33 and therefore yields the zero matrix.
    if (std::abs(determinant) < 1e-30) return Zero();
    Matrix4x4 result;
    // Row and column are swapped on writing because the inverse is the transposed cofactor matrix
    // over the determinant.
    for (int row = 0; row < 4; ++row)
        for (int column = 0; column < 4; ++column)
            result.At(column, row) = static_cast<float>(Cofactor(*this, row, column) / determinant);
    return result;
}

Matrix4x4 Matrix4x4::Transpose() const {
    Matrix4x4 result;
    for (int row = 0; row < 4; ++row)
        for (int column = 0; column < 4; ++column) result.At(column, row) = At(row, column);
    return result;
}

Vector3 Matrix4x4::MultiplyPoint(const Vector3& point) const {
    Vector4 v = *this * Vector4(point.x, point.y, point.z, 1);
    // A w of zero has no finite point, so the result is the zero vector instead of infinities.
    float inverseW = v.w != 0 ? 1 / v.w : 0;
    return {v.x * inverseW, v.y * inverseW, v.z * inverseW};
}

// Skips the divide, so it matches MultiplyPoint only when the bottom row is 0, 0, 0, 1.
Vector3 Matrix4x4::MultiplyPoint3x4(const Vector3& point) const {
    return MultiplyVector(point) + Vector3(At(0, 3), At(1, 3), At(2, 3));
}

Vector3 Matrix4x4::MultiplyVector(const Vector3& d) const {
    return {At(0, 0) * d.x + At(0, 1) * d.y + At(0, 2) * d.z,
            At(1, 0) * d.x + At(1, 1) * d.y + At(1, 2) * d.z,
            At(2, 0) * d.x + At(2, 1) * d.y + At(2, 2) * d.z};
}

// In a * b the right operand acts on a vector first. Sums run in double and are rounded once per
// element.
Matrix4x4 operator*(const Matrix4x4& a, const Matrix4x4& b) {
    Matrix4x4 result;
    for (int row = 0; row < 4; ++row)
        for (int column = 0; column < 4; ++column) {
            double sum = 0;
            for (int k = 0; k < 4; ++k) sum += static_cast<double>(a.At(row, k)) * b.At(k, column);
            result.At(row, column) = static_cast<float>(sum);
        }
    return result;
}

// Returns w undivided; MultiplyPoint does the divide itself.
Vector4 operator*(const Matrix4x4& a, const Vector4& v) {
    const float in[] = {v.x, v.y, v.z, v.w};
    float out[4];
    for (int row = 0; row < 4; ++row) {
        double sum = 0;
        for (int k = 0; k < 4; ++k) sum += static_cast<double>(a.At(row, k)) * in[k];
        out[row] = static_cast<float>(sum);
    }
    return {out[0], out[1], out[2], out[3]};
}

TARVIX_DEFINE_VALUE_TYPE(Matrix4x4, "Engine.Matrix4x4")

}  // namespace tarvix::core
