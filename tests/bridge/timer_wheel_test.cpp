// Where timers land on the wheels: the step each delay falls due on, cascades, and the clock.
#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <optional>

#include "bridge/threads/LuaTimer.hpp"

namespace tarvix::bridge {
namespace {

constexpr double step_seconds = LuaTimer::jiffies_sec;

struct DueCase {
    int32_t stepsBefore;  // steps run before the timer is added
    int32_t delay;        // ms
    int32_t dueStep;      // steps after the add on which it fires (1 = the next step)
};

class TimerDueStep : public ::testing::TestWithParam<DueCase> {};

TEST_P(TimerDueStep, FiresOnItsStep) {
    const DueCase c = GetParam();
    LuaTimer timers;
    timers.init();
    for (int32_t i = 0; i < c.stepsBefore; ++i) timers.tick(step_seconds);

    std::optional<int32_t> firedOn;
    int32_t step = 0;
    timers.add(nullptr, c.delay, [&](int32_t) { firedOn = step; });
    while (!firedOn && step < c.dueStep + 2) {
        ++step;
        timers.tick(step_seconds);
    }
    ASSERT_TRUE(firedOn) << "delay " << c.delay;
    EXPECT_EQ(*firedOn, c.dueStep) << "delay " << c.delay;
    EXPECT_EQ(timers.size(), 0u);
}

INSTANTIATE_TEST_SUITE_P(Slots, TimerDueStep,
                         ::testing::Values(
                             // wheel 0: slot head + delay / 20
                             DueCase{0, 0, 1}, DueCase{0, 19, 1}, DueCase{0, 20, 2}, DueCase{0, 39, 2},
                             DueCase{0, -5, 1}, DueCase{0, 5119, 256}, DueCase{10, 100, 6},
                             // wheel 1: moved down when wheel 0 has taken all its 256 slots
                             DueCase{0, 5120, 257}, DueCase{0, 5140, 258}, DueCase{0, 10240, 513},
                             DueCase{100, 5130, 257}, DueCase{255, 5130, 257},
                             // wheel 2: moved down through wheel 1 after 256 × 256 steps
                             DueCase{0, 1310720, 65537}));

TEST(LuaTimerClock, TickBeforeInitDoesNothing) {
    LuaTimer timers;
    int calls = 0;
    timers.add(nullptr, 0, [&](int32_t) { ++calls; });
    timers.tick(1.0);
    EXPECT_EQ(timers.now(), 0);
    EXPECT_EQ(calls, 0);

    timers.init();
    timers.init();
    timers.tick(step_seconds);
    EXPECT_EQ(calls, 1);
}

TEST(LuaTimerClock, PartialStepsCarryOverToTheNextTick) {
    LuaTimer timers;
    timers.init();
    int calls = 0;
    timers.add(nullptr, 20, [&](int32_t) { ++calls; });
    timers.tick(0.05);  // two steps, 0.01 s kept
    EXPECT_EQ(calls, 1);
    EXPECT_EQ(timers.now(), 50);

    timers.add(nullptr, 0, [&](int32_t) { ++calls; });
    timers.tick(0.005);
    EXPECT_EQ(calls, 1);
    timers.tick(0.005);
    EXPECT_EQ(calls, 2);
}

TEST(LuaTimerClock, IgnoresFrameTimesThatAreNotFinitePositive) {
    LuaTimer timers;
    timers.init();
    timers.tick(0.1);
    for (double bad : {-1.0, 0.0, std::nan(""), std::numeric_limits<double>::infinity()}) timers.tick(bad);
    EXPECT_EQ(timers.now(), 100);
}

TEST(LuaTimerClock, TenHoursOfFramesDoNotDrift) {
    LuaTimer timers;
    timers.init();
    constexpr int64_t deadline = 9 * 3600 * 1000;  // wheel 2
    std::optional<int64_t> firedAt;
    timers.add(nullptr, static_cast<int32_t>(deadline), [&](int32_t) { firedAt = timers.now(); });

    constexpr int frames = 10 * 3600 * 60;
    for (int i = 0; i < frames; ++i) timers.tick(1.0 / 60);

    EXPECT_NEAR(static_cast<double>(timers.now()), 10 * 3600 * 1000.0, 1.0);
    ASSERT_TRUE(firedAt);
    EXPECT_GE(*firedAt, deadline);
    EXPECT_LE(*firedAt, deadline + 2 * LuaTimer::jiffies_msec);
}

// A frame time from a hostile time scale: the clock moves by at most the largest delay, every timer
// that falls due fires once, and the wheel keeps working afterwards.
TEST(LuaTimerClock, AHugeAdvanceIsCutToTheLargestDelay) {
    LuaTimer timers;
    timers.init();
    int repeats = 0, once = 0;
    timers.add(nullptr, 20, 20, [&](int32_t) { return ++repeats < 1000; });
    timers.add(nullptr, 1000, [&](int32_t) { ++once; });
    timers.tick(1e300);
    EXPECT_EQ(timers.now(), 2147483647);
    EXPECT_EQ(repeats, 1);
    EXPECT_EQ(once, 1);
    timers.tick(0.04);
    EXPECT_EQ(repeats, 2);
    timers.tick(1e20);
    EXPECT_EQ(repeats, 3);
}

}  // namespace
}  // namespace tarvix::bridge
