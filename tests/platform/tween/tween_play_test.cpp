// A tween's play: first step in the next frame, rounding, delay, loops, time kinds and control.
#include <algorithm>
#include <string>

#include "platform/engine/Time.hpp"
#include "platform/tween/TweenRunner.hpp"
#include "tween_fixture.hpp"

namespace tarvix::tween {
namespace {

using Play = testing::TweenFixture;

TEST_F(Play, FirstStepInTheNextFrameThenRoundedValuesEndingExactly) {
    value = 0;
    core::Ref<Tween> tween = intTween(10, 1);
    EXPECT_TRUE(written.empty());  // nothing before a frame
    frames(1);
    EXPECT_EQ(written, std::vector<int32_t>{0});  // 10/64 rounds to 0
    // 32 frames in all are half of the second, so the value is 10 * 0.5 = 5.
    frames(31);
    EXPECT_EQ(value, 5);
    frames(32);
    EXPECT_EQ(value, 10);
    EXPECT_FALSE(tween->IsActive());  // completion killed it
    // One frame moves the value by 10/64, less than 1, so rounding can't skip an integer: each
    // from 0 to 10 must have been written, in rising order.
    for (int32_t expected = 0; expected <= 10; ++expected)
        EXPECT_NE(std::find(written.begin(), written.end(), expected), written.end()) << expected;
    EXPECT_TRUE(std::is_sorted(written.begin(), written.end()));
}

TEST_F(Play, IntegersRoundHalvesAwayFromZeroAndStayInRange) {
    struct Case {
        int32_t start, end;
        Ease ease;
        int32_t middle;  // after half the duration
        int32_t last;
    };
    // The lowest int32 is spelled -2147483647 - 1 because 2147483648 itself doesn't fit an int.
    // OutElastic shoots past its end and InBack dips below its start, so near the limits of int32
    // the eased value leaves the range and has to be clamped before it is converted.
    const Case cases[] = {
        {0, 1, Ease::Linear, 1, 1},                                          // 0.5 rounds up
        {0, -1, Ease::Linear, -1, -1},                                       // -0.5 rounds down
        {0, 3, Ease::Linear, 2, 3},                                          // 1.5
        {2147483600, 2147483647, Ease::OutElastic, 2147483647, 2147483647},  // past the top: clamped
        {-2147483647 - 1, 0, Ease::InBack, -2147483647 - 1, 0},              // below the bottom
    };
    for (const Case& c : cases) {
        // Each case starts on a freshly reset engine, so no tween of the case before can still
        // write to `value`.
        engine::FrameLoop::Reset(clock);
        // Set before the tween is made, since the tween takes its start from the getter.
        value = c.start;
        core::Ref<Tween> tween = intTween(c.end, 1);
        tween->SetEase(c.ease);
        // 32 frames are half the duration: linear from 0 to 3 gives 1.5, which rounds to 2.
        frames(32);
        EXPECT_EQ(value, c.middle) << c.start << " to " << c.end;
        frames(32);
        EXPECT_EQ(value, c.last) << c.start << " to " << c.end;
    }
}

TEST_F(Play, LoopsRestartGoBackAndForthOrAddOn) {
    struct Case {
        LoopType type;
        int32_t loops;
        std::vector<int32_t> quarters;  // the value every quarter second (loops of half a second)
        bool completes;
    };
    // A loop lasts two quarters, so a quarter in the middle of a loop shows 5. On the border
    // between two loops the value belongs to the new loop: Restart shows 0 after the first one and
    // 10 only at the very end. Yoyo turns round there, so an even count of loops ends at 0 and an
    // odd one at 10. Incremental starts each loop 10 higher.
    const Case cases[] = {
        {LoopType::Restart, 2, {5, 0, 5, 10}, true},
        {LoopType::Yoyo, 2, {5, 10, 5, 0}, true},
        {LoopType::Yoyo, 3, {5, 10, 5, 0, 5, 10}, true},
        {LoopType::Incremental, 3, {5, 10, 15, 20, 25, 30}, true},
        {LoopType::Restart, 0, {5, 10}, true},  // 0 counts as one loop
        {LoopType::Incremental, -1, {5, 10, 15, 20, 25, 30, 35, 40}, false},
    };
    for (const Case& c : cases) {
        engine::FrameLoop::Reset(clock);
        value = 0;
        core::Ref<Tween> tween = intTween(10, 0.5f);
        tween->SetLoops(c.loops, c.type);
        std::vector<int32_t> quarters;
        for (size_t i = 0; i < c.quarters.size(); ++i) {
            frames(16);
            quarters.push_back(value);
        }
        EXPECT_EQ(quarters, c.quarters) << "type " << static_cast<int>(c.type) << " loops " << c.loops;
        // The endless case has run four whole loops by now and must still be active; the others
        // have just completed and been killed.
        EXPECT_EQ(tween->IsActive(), !c.completes) << "type " << static_cast<int>(c.type);
    }
}

TEST_F(Play, DelayThenScaledOrUnscaledTime) {
    core::Ref<Tween> scaled = floatTween(1, 1);
    float unscaledValue = 0;
    core::Ref<Tween> unscaled =
        Tween::To([&] { return unscaledValue; }, [&](float v) { unscaledValue = v; }, 1.0f, 1);
    // Of the 0.5 s of real time the delay takes 0.25 s, which leaves 0.25 s of play. If this tween
    // followed the time scale it would get 0.25 s in all, spend it on the delay and stay at 0.
    unscaled->SetUnscaledTime(true).SetDelay(0.25f);
    engine::Time::SetTimeScale(0.5f);
    frames(32);  // half a second of real time
    // Half a second at scale 0.5 is 0.25 s of scaled time, a quarter of the duration.
    EXPECT_NEAR(number, 0.25f, 1e-6);
    EXPECT_NEAR(unscaledValue, 0.25f, 1e-6);
    // The scale is set through a static call and not kept in the fixture, so the test puts it back
    // itself.
    engine::Time::SetTimeScale(1);
}

TEST_F(Play, PauseRestartCompleteAndKill) {
    int starts = 0, completes = 0, kills = 0;
    // 64 units in 64 frames: the value equals the number of frames played, which makes paused
    // frames easy to see.
    core::Ref<Tween> tween = intTween(64, 1);
    // Without this the completion below would kill the tween, and Restart would have nothing to
    // work on.
    tween->SetAutoKill(false).OnStart([&] { ++starts; }).OnComplete([&] { ++completes; }).OnKill([&] {
        ++kills;
    });
    frames(16);
    tween->Pause();
    frames(16);
    EXPECT_EQ(value, 16);
    EXPECT_FALSE(tween->IsPlaying());
    tween->Play();
    frames(16);
    EXPECT_EQ(value, 32);
    // Complete writes the end value and calls OnComplete at once, without waiting for a frame.
    tween->Complete();
    EXPECT_EQ(value, 64);
    EXPECT_TRUE(tween->IsComplete());
    EXPECT_TRUE(tween->IsActive());  // auto-kill is off
    tween->Play();                   // no effect once complete
    EXPECT_FALSE(tween->IsPlaying());
    tween->Restart();
    EXPECT_EQ(value, 0);  // back at the start at once
    frames(8);
    EXPECT_EQ(value, 8);
    // Restart begins a new play, so OnStart ran again on the first step after it.
    EXPECT_EQ(starts, 2);
    tween->Kill(true);  // completes first
    EXPECT_EQ(value, 64);
    // One completion from Complete() and one from Kill(true); the kill callback still runs only
    // once.
    EXPECT_EQ(completes, 2);
    EXPECT_EQ(kills, 1);
    EXPECT_FALSE(tween->IsActive());
    // Dead: every call is ignored, every query false.
    tween->Restart();
    tween->Play();
    tween->Complete();
    tween->Kill();
    frames(16);
    EXPECT_EQ(value, 64);
    EXPECT_EQ(kills, 1);
    EXPECT_FALSE(tween->IsPlaying() || tween->IsComplete() || tween->IsActive());
}

TEST_F(Play, AutoPlayOffWaitsAndEndlessLoopsIgnoreComplete) {
    core::Ref<Tween> waiting = intTween(64, 1);
    // Set before the first frame, as a tween otherwise starts to play by itself in the next one.
    waiting->SetAutoPlay(false);
    frames(8);
    EXPECT_TRUE(written.empty());
    waiting->Play();
    frames(8);
    // The 8 frames spent waiting don't count as played time; otherwise this would be 16.
    EXPECT_EQ(value, 8);

    core::Ref<Tween> endless = floatTween(1, 1);
    endless->SetLoops(-1);
    frames(8);
    // An endless tween has no last value to jump to, so Complete leaves it playing.
    endless->Complete();
    EXPECT_TRUE(endless->IsPlaying());
    endless->Kill(true);  // nothing to complete: killed where it is
    EXPECT_NEAR(number, 0.125f, 1e-6);
    EXPECT_FALSE(endless->IsActive());
}

TEST_F(Play, ZeroAndBadDurationsCompleteAtTheFirstStep) {
    // NaN compares false with every number, so a test like `duration <= 0` wouldn't catch it; it
    // has its own round here.
    for (float duration : {0.0f, -1.0f, std::numeric_limits<float>::quiet_NaN()}) {
        // Back to 0 in each round, or the 7 left by the round before would pass the check without
        // a write.
        value = 0;
        core::Ref<Tween> tween = intTween(7, duration);
        frames(1);
        EXPECT_EQ(value, 7) << duration;
        EXPECT_FALSE(tween->IsActive()) << duration;
    }
}

}  // namespace
}  // namespace tarvix::tween
