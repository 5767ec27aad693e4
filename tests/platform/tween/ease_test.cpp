// The easing curves by code: both ends exact, the middle as each curve's formula gives it.
#include "platform/tween/Ease.hpp"

#include <gtest/gtest.h>

#include <limits>
#include <string>

#include "platform/core/Exception.hpp"

namespace tarvix::tween {
namespace {

TEST(EaseTest, EveryCodeEndsExactlyAndHasItsMiddle) {
    struct Case {
        int32_t code;
        float middle;  // at position 0.5 with the default shape
    };
    const Case cases[] = {
        {0, 0.5f},        {1, 0.5f},  {2, 0.2928932f},   {3, 0.7071068f},  {4, 0.5f},   {5, 0.25f},
        {6, 0.75f},       {7, 0.5f},  {8, 0.125f},       {9, 0.875f},      {10, 0.5f},  {11, 0.0625f},
        {12, 0.9375f},    {13, 0.5f}, {14, 0.03125f},    {15, 0.96875f},   {16, 0.5f},  {17, 0.03125f},
        {18, 0.96875f},   {19, 0.5f}, {20, 0.1339746f},  {21, 0.8660254f}, {22, 0.5f},  {23, -0.0528837f},
        {24, 1.0528837f}, {25, 0.5f}, {26, -0.0876975f}, {27, 1.0876975f}, {28, 0.5f},  {29, 0.234375f},
        {30, 0.765625f},  {31, 0.5f}, {32, 0.5f},        {33, 0.25f},      {34, 0.75f}, {35, 0.5f},
    };
    for (const Case& c : cases) {
        const Ease ease = EaseFromCode(c.code);
        EXPECT_EQ(Evaluate(ease, 0), 0.0f) << "code " << c.code;
        EXPECT_NEAR(Evaluate(ease, 0.5f), c.middle, 1e-6) << "code " << c.code;
        EXPECT_EQ(Evaluate(ease, 1), 1.0f) << "code " << c.code;
    }
}

TEST(EaseTest, ShapesAndPositionsOutsideTheRange) {
    // Back swings further with a larger overshoot; elastic swings with its amplitude (the same value).
    EXPECT_LT(Evaluate(Ease::InBack, 0.5f, {.overshoot = 3}), Evaluate(Ease::InBack, 0.5f));
    EXPECT_NEAR(Evaluate(Ease::InElastic, 0.5f, {.overshoot = 2, .period = 0.3f}), -0.0625f, 1e-6);
    // Flash: three flashes rise and fall five times.
    EXPECT_NEAR(Evaluate(Ease::Flash, 0.3f, {.overshoot = 3}), 0.5f, 1e-6);
    EXPECT_NEAR(Evaluate(Ease::Flash, 0.4f, {.overshoot = 3}), 0.0f, 1e-6);
    for (float outside : {-1.0f, 2.0f, std::numeric_limits<float>::quiet_NaN()})
        EXPECT_EQ(Evaluate(Ease::OutElastic, outside), outside >= 1 ? 1.0f : 0.0f) << outside;
}

TEST(EaseTest, ReservedAndUnknownCodesAreRefused) {
    for (int32_t code : {-1, 36, 37, 1000}) {
        try {
            EaseFromCode(code);
            ADD_FAILURE() << "code " << code << " was taken";
        } catch (const core::Exception& failure) {
            EXPECT_EQ(failure.Message(), "ease code " + std::to_string(code) + " names no easing curve");
        }
    }
}

}  // namespace
}  // namespace tarvix::tween
