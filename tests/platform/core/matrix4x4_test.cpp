// Matrix4x4 against hand-computed values: layout, products, inverse, TRS and camera matrices.
#include "platform/core/Matrix4x4.hpp"

#include <gtest/gtest.h>

namespace tarvix::core {
namespace {

void ExpectNear(const Vector3& actual, const Vector3& expected, float tolerance = 1e-4f) {
    EXPECT_NEAR(actual.x, expected.x, tolerance);
    EXPECT_NEAR(actual.y, expected.y, tolerance);
    EXPECT_NEAR(actual.z, expected.z, tolerance);
}

void ExpectNear(const Matrix4x4& actual, const Matrix4x4& expected, float tolerance = 1e-5f) {
    for (int i = 0; i < 16; ++i) EXPECT_NEAR(actual[i], expected[i], tolerance) << "element " << i;
}

// The linear index runs down each column: element 4 is row 0 of column 1; translation sits in 12..14.
TEST(Matrix4x4, LinearIndexRunsColumnAfterColumn) {
    Matrix4x4 a = Matrix4x4::FromLinear({1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12, 13, 14, 15, 16});
    EXPECT_EQ(a.At(0, 1), 5);
    EXPECT_EQ(a.At(1, 0), 2);
    EXPECT_EQ(a.At(3, 2), 12);
    EXPECT_TRUE(a.GetRow(2) == Vector4(3, 7, 11, 15));
    EXPECT_TRUE(a.GetColumn(3) == Vector4(13, 14, 15, 16));
    Matrix4x4 moved = Matrix4x4::Translate({7, 8, 9});
    EXPECT_EQ(moved[12], 7);
    EXPECT_EQ(moved[13], 8);
    EXPECT_EQ(moved[14], 9);
    EXPECT_EQ(moved[15], 1);
    Matrix4x4 b;
    b.SetRow(1, {1, 2, 3, 4});
    EXPECT_EQ(b[1], 1);
    EXPECT_EQ(b[5], 2);
    EXPECT_EQ(b[13], 4);
}

// Row-by-column products computed by hand; the product applies its right factor first.
TEST(Matrix4x4, ProductsByHand) {
    Matrix4x4 a = Matrix4x4::FromLinear({1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12, 13, 14, 15, 16});
    Matrix4x4 product = a * Matrix4x4::Identity();
    EXPECT_TRUE(product == a);
    // a * a, row 0 = (1 5 9 13) against each column of a.
    Matrix4x4 square = a * a;
    EXPECT_EQ(square.At(0, 0), 1 * 1 + 5 * 2 + 9 * 3 + 13 * 4);       // 90
    EXPECT_EQ(square.At(0, 1), 1 * 5 + 5 * 6 + 9 * 7 + 13 * 8);       // 202
    EXPECT_EQ(square.At(3, 3), 4 * 13 + 8 * 14 + 12 * 15 + 16 * 16);  // 600
    EXPECT_TRUE(a * Vector4(1, 0, 0, 1) == Vector4(14, 16, 18, 20));
    // Translate after scale: the point is scaled first.
    Matrix4x4 scaleThenMove = Matrix4x4::Translate({1, 0, 0}) * Matrix4x4::Scale({2, 2, 2});
    ExpectNear(scaleThenMove.MultiplyPoint3x4({1, 1, 1}), {3, 2, 2});
    ExpectNear(scaleThenMove.MultiplyVector({1, 1, 1}), {2, 2, 2});
}

TEST(Matrix4x4, InverseAndDeterminant) {
    struct Case {
        Matrix4x4 matrix;
        float determinant;
    };
    const Case cases[] = {
        {Matrix4x4::Identity(), 1},
        {Matrix4x4::Scale({2, 3, 4}), 24},
        {Matrix4x4::TRS({1, 2, 3}, Quaternion::Euler(10, 20, 30), {2, 2, 2}), 8},
        {Matrix4x4::Perspective(60, 1.5f, 0.3f, 1000), 0},  // checked by round trip only
    };
    for (const Case& c : cases) {
        if (c.determinant != 0) {
            EXPECT_NEAR(c.matrix.Determinant(), c.determinant, 1e-4f);
        }
        ExpectNear(c.matrix * c.matrix.Inverse(), Matrix4x4::Identity(), 1e-4f);
    }
    // A singular matrix has no inverse: the zero matrix, not infinities.
    Matrix4x4 flat = Matrix4x4::Scale({1, 0, 1});
    EXPECT_EQ(flat.Determinant(), 0);
    EXPECT_TRUE(flat.Inverse() == Matrix4x4::Zero());
    Matrix4x4 a = Matrix4x4::FromLinear({1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12, 13, 14, 15, 16});
    EXPECT_EQ(a.Transpose().At(0, 1), 2);
    EXPECT_EQ(a.Transpose().At(1, 0), 5);
}

// T * R * S: y turned 90 degrees takes +x to -z (left-handed), then scale 2, then move.
TEST(Matrix4x4, TrsAppliesScaleRotationThenTranslation) {
    Matrix4x4 trs = Matrix4x4::TRS({10, 0, 0}, Quaternion::Euler(0, 90, 0), {2, 1, 1});
    ExpectNear(trs.MultiplyPoint3x4({1, 0, 0}), {10, 0, -2});
    ExpectNear(trs.MultiplyPoint({0, 0, 1}), {11, 0, 0});
    ExpectNear(trs.MultiplyVector({0, 1, 0}), {0, 1, 0});
    Matrix4x4 expected = Matrix4x4::FromLinear({0, 0, -2, 0, 0, 1, 0, 0, 1, 0, 0, 0, 10, 0, 0, 1});
    ExpectNear(trs, expected);
}

// Perspective: near plane to z = -1, far plane to z = +1, the view looking down -z; 90 degrees and
// aspect 2 give m00 = 0.5, m11 = 1, m22 = -(f+n)/(f-n), m23 = -2fn/(f-n), m32 = -1.
TEST(Matrix4x4, PerspectiveClipSpace) {
    Matrix4x4 p = Matrix4x4::Perspective(90, 2, 1, 3);
    Matrix4x4 expected = Matrix4x4::FromLinear({0.5f, 0, 0, 0, 0, 1, 0, 0, 0, 0, -2, -1, 0, 0, -3, 0});
    ExpectNear(p, expected);
    ExpectNear(p.MultiplyPoint({0, 0, -1}), {0, 0, -1});
    ExpectNear(p.MultiplyPoint({0, 0, -3}), {0, 0, 1});
    // The top edge of the frustum at distance 2 reaches y = 1; the right edge at x = 4.
    ExpectNear(p.MultiplyPoint({4, 2, -2}), {1, 1, 0.5f});
}

TEST(Matrix4x4, OrthoClipSpace) {
    Matrix4x4 o = Matrix4x4::Ortho(-4, 4, -2, 2, 0.5f, 10.5f);
    ExpectNear(o.MultiplyPoint({4, 2, -0.5f}), {1, 1, -1});
    ExpectNear(o.MultiplyPoint({-4, -2, -10.5f}), {-1, -1, 1});
    ExpectNear(o.MultiplyPoint({0, 0, -5.5f}), {0, 0, 0});
}

// The look-at view puts the target straight ahead down -z, at its distance, with up kept up.
TEST(Matrix4x4, LookAtViewLooksDownNegativeZ) {
    struct Case {
        Vector3 eye, target, probe, inView;
    };
    const Case cases[] = {
        {{0, 0, 0}, {0, 0, 5}, {0, 0, 5}, {0, 0, -5}},
        {{0, 0, 0}, {0, 0, 5}, {1, 2, 0}, {1, 2, 0}},  // right stays +x, up stays +y
        {{1, 2, 3}, {1, 2, -7}, {1, 2, -7}, {0, 0, -10}},
        {{0, 0, 0}, {4, 0, 0}, {0, 0, -1}, {1, 0, 0}},  // looking along +x, world -z is to the right
        {{0, 10, 0}, {0, 0, 10}, {0, 0, 10}, {0, 0, -14.142136f}},
    };
    for (const Case& c : cases)
        ExpectNear(Matrix4x4::LookAtView(c.eye, c.target).MultiplyPoint(c.probe), c.inView);
}

}  // namespace
}  // namespace tarvix::core
