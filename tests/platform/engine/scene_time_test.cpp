// Time: frame values on the manual clock, the time scale and bad settings.
#include <gtest/gtest.h>

#include <cmath>

#include "platform/core/Exception.hpp"
#include "platform/engine/Time.hpp"
#include "scene_fixture.hpp"

namespace tarvix::engine::test {
namespace {

using TimeTest = SceneTest;

TEST_F(TimeTest, FrameValuesFollowTheClockAndTheScale) {
    EXPECT_EQ(Time::FrameCount(), 0);
    EXPECT_FLOAT_EQ(Time::ScaledTime(), 0.0f);
    Step(0.5);
    // A new scale applies from the next frame on. Scaled time is 0.5 * 1 + 0.25 * 2 = 1.0, while
    // unscaled time is 0.5 + 0.25 = 0.75.
    Time::SetTimeScale(2.0f);
    Step(0.25);
    EXPECT_EQ(Time::FrameCount(), 2);
    EXPECT_FLOAT_EQ(Time::UnscaledDeltaTime(), 0.25f);
    EXPECT_FLOAT_EQ(Time::DeltaTime(), 0.5f);
    EXPECT_FLOAT_EQ(Time::UnscaledTime(), 0.75f);
    EXPECT_FLOAT_EQ(Time::ScaledTime(), 1.0f);

    clock->Advance(0.125);  // between frames only the real-time reading moves
    EXPECT_FLOAT_EQ(Time::RealtimeSinceStartup(), 0.875f);
    EXPECT_FLOAT_EQ(Time::UnscaledTime(), 0.75f);

    Time::SetTimeScale(0.0f);
    // The frame also takes in the 0.125 s advanced before it, so the unscaled delta is 0.125 +
    // 0.125 = 0.25. At scale 0 scaled time stands still.
    Step(0.125);
    EXPECT_FLOAT_EQ(Time::DeltaTime(), 0.0f);
    EXPECT_FLOAT_EQ(Time::UnscaledDeltaTime(), 0.25f);
    EXPECT_FLOAT_EQ(Time::ScaledTime(), 1.0f);
}

TEST_F(TimeTest, BadSettingsFailAndChangeNothing) {
    // Differs from the default of 1, so a rejected value that reset the scale would be noticed.
    Time::SetTimeScale(1.5f);
    for (float scale : {-1.0f, NAN, INFINITY}) {
        EXPECT_THROW(Time::SetTimeScale(scale), core::Exception) << scale;
    }
    EXPECT_FLOAT_EQ(Time::TimeScale(), 1.5f);

    core::Ref<GameObject> object = core::MakeRef<GameObject>("layered");
    // Layers run from 0 to 31; both neighbours of that range are tried.
    object->SetLayer(31);
    EXPECT_THROW(object->SetLayer(32), core::Exception);
    EXPECT_THROW(object->SetLayer(-1), core::Exception);
    EXPECT_EQ(object->Layer(), 31);
}

TEST_F(TimeTest, ResetRestartsTimeOnTheNewClock) {
    Time::SetTargetFrameRate(60);
    Step(1.0);
    auto other = std::make_shared<ManualClock>();
    // The new clock already reads 100 when it is handed over. Time must count from that reading,
    // so everything starts at 0 and the first delta is 0.5, not 100.5.
    other->Advance(100);
    FrameLoop::Reset(other);
    EXPECT_EQ(Time::FrameCount(), 0);
    EXPECT_FLOAT_EQ(Time::RealtimeSinceStartup(), 0.0f);
    EXPECT_EQ(Time::TargetFrameRate(), -1);
    EXPECT_FLOAT_EQ(Time::TimeScale(), 1.0f);
    other->Advance(0.5);
    FrameLoop::Step();
    EXPECT_FLOAT_EQ(Time::DeltaTime(), 0.5f);
}

}  // namespace
}  // namespace tarvix::engine::test
