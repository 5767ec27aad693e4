// Quaternion and the value types: Euler round trips, constructed rotations, handedness, colours.
#include "platform/core/Quaternion.hpp"

#include <gtest/gtest.h>

#include "platform/core/Color32.hpp"
#include "platform/core/Rect.hpp"

namespace tarvix::core {
namespace {

void ExpectNear(const Vector3& actual, const Vector3& expected, float tolerance = 1e-4f) {
    EXPECT_NEAR(actual.x, expected.x, tolerance);
    EXPECT_NEAR(actual.y, expected.y, tolerance);
    EXPECT_NEAR(actual.z, expected.z, tolerance);
}

// Angles each in [0, 360) with x away from straight up or down read back unchanged.
TEST(Quaternion, EulerAnglesRoundTrip) {
    const Vector3 angles[] = {{0, 0, 0},     {30, 0, 0},    {0, 45, 0},      {0, 0, 60},     {10, 20, 30},
                              {330, 200, 5}, {89, 10, 350}, {271, 359, 180}, {45, 135, 225}, {0, 359.5f, 0}};
    for (const Vector3& degrees : angles) {
        Vector3 back = Quaternion::Euler(degrees).EulerAngles();
        ExpectNear(back, degrees, 2e-3f);
        EXPECT_GE(back.x, 0);
        EXPECT_LT(back.y, 360);
    }
    // Other spellings of the same rotation read back as a rotation equal to the original.
    const Vector3 others[] = {{100, 0, 0}, {-30, -45, 400}, {90, 30, 0}, {270, 10, 20}, {180, 180, 180}};
    for (const Vector3& degrees : others) {
        Quaternion rotation = Quaternion::Euler(degrees);
        Vector3 back = rotation.EulerAngles();
        // Angle, not ==: a spelling past 360 can give the negated quaternion of the same rotation.
        EXPECT_LT(Quaternion::Angle(Quaternion::Euler(back), rotation), 1e-2f)
            << degrees.x << " " << degrees.y << " " << degrees.z;
        for (float component : {back.x, back.y, back.z}) {
            EXPECT_GE(component, 0);
            EXPECT_LT(component, 360);
        }
    }
}

// Left-handed, y up, +z forward: a positive turn about y takes forward to right; about x takes
// forward down; about z takes right up. Euler applies z, then x, then y.
TEST(Quaternion, RotatesVectorsLeftHanded) {
    ExpectNear(Quaternion::Euler(0, 90, 0) * Vector3::Forward(), Vector3::Right());
    ExpectNear(Quaternion::Euler(90, 0, 0) * Vector3::Forward(), Vector3::Down());
    ExpectNear(Quaternion::Euler(0, 0, 90) * Vector3::Right(), Vector3::Up());
    Quaternion zxy = Quaternion::Euler(90, 90, 90);
    Quaternion composed =
        Quaternion::Euler(0, 90, 0) * Quaternion::Euler(90, 0, 0) * Quaternion::Euler(0, 0, 90);
    EXPECT_TRUE(zxy == composed);
    // z leaves forward, x turns it down, y leaves down; the reverse order would end at up.
    ExpectNear(zxy * Vector3::Forward(), Vector3::Down());
    ExpectNear(Quaternion::AngleAxis(90, Vector3::Up()) * Vector3(1, 0, 0), Vector3(0, 0, -1));
}

TEST(Quaternion, FromToAndLookRotations) {
    const std::pair<Vector3, Vector3> pairs[] = {{{1, 0, 0}, {0, 1, 0}},
                                                 {{0, 0, 1}, {0, 0, -1}},
                                                 {{1, 2, 3}, {-2, 0.5f, 1}},
                                                 {{0, 1, 0}, {0, 1, 0}},
                                                 {{1, 0, 0}, {-1, 0, 0}}};
    for (const auto& [from, to] : pairs)
        ExpectNear(Quaternion::FromToRotation(from, to) * from.Normalized(), to.Normalized());

    Quaternion look = Quaternion::LookRotation(Vector3(1, 0, 0));
    ExpectNear(look * Vector3::Forward(), Vector3::Right());
    ExpectNear(look * Vector3::Up(), Vector3::Up());
    EXPECT_NEAR(look.EulerAngles().y, 90, 1e-3f);
    Quaternion tilted = Quaternion::LookRotation(Vector3(0, 0, 2), Vector3(1, 1, 0));
    ExpectNear(tilted * Vector3::Up(), Vector3(1, 1, 0).Normalized());
    ExpectNear(Quaternion::LookRotation(Vector3::Up()) * Vector3::Forward(), Vector3::Up());
    EXPECT_TRUE(Quaternion::LookRotation(Vector3::Zero()) == Quaternion::Identity());
}

TEST(Quaternion, InverseAngleAndInterpolation) {
    Quaternion q = Quaternion::Euler(10, 70, -20);
    EXPECT_TRUE(q * Quaternion::Inverse(q) == Quaternion::Identity());
    EXPECT_NEAR(Quaternion::Angle(Quaternion::Identity(), Quaternion::Euler(0, 90, 0)), 90, 1e-3f);
    EXPECT_EQ(Quaternion::Angle(q, q), 0);
    Quaternion half = Quaternion::Slerp(Quaternion::Identity(), Quaternion::Euler(0, 90, 0), 0.5f);
    EXPECT_TRUE(half == Quaternion::Euler(0, 45, 0));
    EXPECT_TRUE(Quaternion::Lerp(q, q, 0.3f) == q);
    // q and -q are the same rotation.
    EXPECT_FALSE(Quaternion(-q.x, -q.y, -q.z, -q.w) == q);
    EXPECT_NEAR(Quaternion::Angle(Quaternion(-q.x, -q.y, -q.z, -q.w), q), 0, 1e-3f);
}

TEST(ValueTypes, VectorsColoursAndRects) {
    EXPECT_TRUE(Vector3(1, 2, 3) == Vector3(1, 2, 3.000001f));
    EXPECT_FALSE(Vector3(1, 2, 3) == Vector3(1, 2, 3.001f));
    ExpectNear(Vector3::Cross(Vector3::Right(), Vector3::Up()), Vector3::Forward());
    EXPECT_EQ(Vector3(3, 0, 4).Magnitude(), 5);
    EXPECT_TRUE(Vector3::Zero().Normalized() == Vector3::Zero());
    EXPECT_NEAR(Vector3::Angle(Vector3::Right(), Vector3::Forward()), 90, 1e-4f);

    for (int value : {0, 1, 127, 128, 254, 255}) {
        auto byte = static_cast<uint8_t>(value);
        Color32 original(byte, byte, byte, byte);
        EXPECT_EQ(Color32(Color(original)), original) << value;
    }
    Color color(Color32(255, 0, 51, 128));
    EXPECT_FLOAT_EQ(color.r, 1.0f);
    EXPECT_FLOAT_EQ(color.b, 0.2f);
    EXPECT_EQ(Color32(Color(2.0f, -1.0f, 0.5f, 1.0f)), Color32(255, 0, 128, 255));

    Rect rect{.x = 1, .y = 2, .width = 4, .height = 2};
    EXPECT_EQ(rect.XMax(), 5);
    EXPECT_TRUE(rect.Center() == Vector2(3, 3));
    EXPECT_TRUE(rect.Contains({1, 2}));
    EXPECT_FALSE(rect.Contains({5, 3}));
}

}  // namespace
}  // namespace tarvix::core
