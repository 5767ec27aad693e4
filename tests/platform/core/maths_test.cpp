// The value maths against hand-computed tables: smooth-damp, sRGB conversion, vector slerp,
// colour interpolation and curve evaluation.
#include <gtest/gtest.h>

#include "platform/core/Color.hpp"
#include "platform/core/Curve.hpp"
#include "platform/core/Damping.hpp"
#include "platform/core/Quaternion.hpp"

namespace tarvix::core {
namespace {

void ExpectNear(const Vector3& actual, const Vector3& expected, float tolerance = 1e-4f) {
    EXPECT_NEAR(actual.x, expected.x, tolerance);
    EXPECT_NEAR(actual.y, expected.y, tolerance);
    EXPECT_NEAR(actual.z, expected.z, tolerance);
}

// Points are equal below a squared distance of 1e-10 (a distance of 1e-5); rotations when their dot
// product exceeds 0.999999, an angle of about 0.162 degrees; the negated quaternion of the same
// rotation has dot -1 and is not equal.
TEST(Tolerances, PointAndRotationEquality) {
    const std::pair<Vector3, bool> points[] = {{{0, 0, 9e-6f}, true},
                                               {{0, 0, 1.1e-5f}, false},
                                               {{6e-6f, 6e-6f, 0}, true},
                                               {{8e-6f, 8e-6f, 0}, false}};
    for (auto [offset, equal] : points) EXPECT_EQ(Vector3(1, 2, 3) + offset == Vector3(1, 2, 3), equal);
    const std::pair<float, bool> angles[] = {{0, true}, {0.1f, true}, {0.25f, false}, {5, false}};
    for (auto [degrees, equal] : angles)
        EXPECT_EQ(Quaternion::AngleAxis(degrees, Vector3::Up()) == Quaternion::Identity(), equal) << degrees;
    EXPECT_FALSE(Quaternion(0, 0, 0, -1) == Quaternion::Identity());
}

// omega = 2 / smoothTime, decay = 1 / (1 + x + 0.48x² + 0.235x³) with x = omega * delta.
TEST(SmoothDamp, ScalarTable) {
    struct Case {
        float current, target, velocity, smoothTime, delta, maxSpeed;
        float result, velocityAfter;
    };
    const float kFree = std::numeric_limits<float>::infinity();
    const Case cases[] = {
        {0, 10, 0, 1, 0.1f, kFree, 0.172634f, 3.275789f},
        {0, 10, 0, 0.5f, 1, kFree, 8.196248f, 5.772006f},
        {0, 10, 0, 1, 0.1f, 1, 0.0172634f, 0.3275789f},  // the rate capped at 1 per second
        {5, -5, -2, 0.3f, 0.02f, kFree, 4.885416f, -9.297971f},
        {9.99f, 10, 100, 1, 0.1f, kFree, 10, 0},  // would overshoot: lands on the target, at rest
        {3, 7, 1.5f, 1, 0, kFree, 3, 1.5f},       // no time passed: nothing moves
    };
    for (const Case& c : cases) {
        float velocity = c.velocity;
        EXPECT_NEAR(SmoothDamp(c.current, c.target, velocity, c.smoothTime, c.delta, c.maxSpeed), c.result,
                    1e-4f);
        EXPECT_NEAR(velocity, c.velocityAfter, 1e-4f);
    }
}

// Along one axis the vector form is the scalar form; it settles on the target over time.
TEST(SmoothDamp, VectorMatchesScalarAndSettles) {
    Vector3 velocity;
    Vector3 moved = SmoothDamp(Vector3(0, 0, 0), Vector3(0, 10, 0), velocity, 1, 0.1f);
    ExpectNear(moved, {0, 0.172634f, 0});
    ExpectNear(velocity, {0, 3.275789f, 0});
    Vector3 capped;
    ExpectNear(SmoothDamp(Vector3(0, 0, 0), Vector3(0, 0, 10), capped, 1, 0.1f, 1), {0, 0, 0.0172634f});
    Vector3 position(5, -3, 2), target(-1, 4, 8);
    velocity = Vector3::Zero();
    for (int frame = 0; frame < 600; ++frame)
        position = SmoothDamp(position, target, velocity, 0.25f, 1 / 60.0f);
    ExpectNear(position, target);
}

TEST(ColorConversion, GammaAndLinearTable) {
    const std::pair<float, float> gammaToLinear[] = {
        {0, 0}, {0.04f, 0.04f / 12.92f}, {0.5f, 0.214041f}, {1, 1}, {0.7353570f, 0.5f}};
    for (auto [gamma, linear] : gammaToLinear) {
        EXPECT_NEAR(Color::GammaToLinear(gamma), linear, 1e-5f) << gamma;
        EXPECT_NEAR(Color::LinearToGamma(linear), gamma, 1e-5f) << linear;
    }
    EXPECT_NEAR(Color::LinearToGamma(0.002f), 0.02584f, 1e-6f);
    // HDR values: a plain power; negative linear values have no gamma value below 0.
    EXPECT_NEAR(Color::GammaToLinear(2), 5.278032f, 1e-4f);
    EXPECT_NEAR(Color::LinearToGamma(5.278032f), 2, 1e-4f);
    EXPECT_EQ(Color::LinearToGamma(-0.5f), 0);
    Color converted = Color(0.5f, 1, 0, 0.5f).Linear();
    EXPECT_TRUE(converted == Color(0.214041f, 1, 0, 0.5f));  // alpha untouched
    EXPECT_TRUE(converted.Gamma() == Color(0.5f, 1, 0, 0.5f));
}

TEST(ColorConversion, LerpClampsItsFactor) {
    Color from(0, 0, 0, 0), to(1, 0.5f, 0, 1);
    EXPECT_TRUE(Color::Lerp(from, to, 0.5f) == Color(0.5f, 0.25f, 0, 0.5f));
    EXPECT_TRUE(Color::Lerp(from, to, 2) == to);
    EXPECT_TRUE(Color::Lerp(from, to, -1) == from);
}

// Arrows from the origin: +x to 2 * +z turns through 90 degrees with the length going 1 to 2.
TEST(VectorSlerp, TurnsTheDirectionAndInterpolatesTheLength) {
    const float h = 0.7071068f;
    struct Case {
        Vector3 from, to;
        float t;
        Vector3 expected;
    };
    const Case cases[] = {
        {{1, 0, 0}, {0, 0, 2}, 0.5f, {1.5f * h, 0, 1.5f * h}},
        {{1, 0, 0}, {0, 0, 2}, 1, {0, 0, 2}},
        {{1, 0, 0}, {0, 0, 2}, 3, {0, 0, 2}},  // clamped
        {{0, 2, 0}, {0, 2, 0}, 0.5f, {0, 2, 0}},
        {{1, 0, 0}, {3, 0, 0}, 0.5f, {2, 0, 0}},   // same direction: only the length changes
        {{0, 0, 0}, {4, 0, 0}, 0.25f, {1, 0, 0}},  // a zero arrow: a straight line
    };
    for (const Case& c : cases) ExpectNear(Vector3::Slerp(c.from, c.to, c.t), c.expected);
    // Opposite arrows pass through a perpendicular of the same length.
    Vector3 half = Vector3::Slerp({1, 0, 0}, {-1, 0, 0}, 0.5f);
    EXPECT_NEAR(half.Magnitude(), 1, 1e-5f);
    EXPECT_NEAR(half.x, 0, 1e-5f);
}

// Hermite basis by hand: at s = 0.25 with flat tangents 3s² - 2s³ = 0.15625; a leaving slope of 2
// over a span of 1 adds (s³ - 2s² + s) * 2 = 0.25 at s = 0.5.
TEST(CurveEvaluation, HermiteTable) {
    Curve ease({{1, 1, 0, 0}, {0, 0, 0, 0}});  // given out of order
    Curve bump({{0, 0, 0, 2}, {1, 0, 0, 0}});
    Curve line = Curve::Linear(0, 0, 2, 4);
    struct Case {
        const Curve& curve;
        float time, value;
    };
    const Case cases[] = {
        {ease, 0.5f, 0.5f},  {ease, 0.25f, 0.15625f}, {ease, -3, 0},   {ease, 9, 1},
        {bump, 0.5f, 0.25f}, {line, 0.5f, 1},         {line, 1.5f, 3}, {line, 5, 4},
    };
    for (const Case& c : cases) EXPECT_NEAR(c.curve.Evaluate(c.time), c.value, 1e-5f) << c.time;
    EXPECT_EQ(Curve().Evaluate(1), 0);
    EXPECT_EQ(Curve({{2, 7, 0, 0}}).Evaluate(0), 7);
    EXPECT_EQ(ease.Evaluate(std::numeric_limits<float>::quiet_NaN()), 0);
}

TEST(CurveEvaluation, KeysStaySortedAndAnEqualTimeReplaces) {
    Curve curve;
    EXPECT_EQ(curve.AddKey({1, 10, 0, 0}), 0);
    EXPECT_EQ(curve.AddKey({0, 5, 0, 0}), 0);
    EXPECT_EQ(curve.AddKey({1, 20, 0, 0}), 1);
    ASSERT_EQ(curve.Keys().size(), 2u);
    EXPECT_EQ(curve.Keys()[1].value, 20);
}

}  // namespace
}  // namespace tarvix::core
