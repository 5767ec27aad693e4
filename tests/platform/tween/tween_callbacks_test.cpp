// Callbacks: their order, their replacement, and callbacks that make, kill and change tweens.
#include <string>
#include <vector>

#include "platform/engine/GameObject.hpp"
#include "platform/tween/TweenRunner.hpp"
#include "tween_fixture.hpp"

namespace tarvix::tween {
namespace {

using Callbacks = testing::TweenFixture;

TEST_F(Callbacks, StartUpdatesCompleteKillInOrder) {
    std::vector<std::string> calls;
    // The tween is two frames long, so the first frame is half of it and writes 2 * 0.5 = 1, and
    // the second writes 2 and ends it.
    core::Ref<Tween> tween = intTween(2, 2.0f / 64);
    tween->OnStart([&] { calls.push_back("start " + std::to_string(value)); })
        .OnUpdate([&] { calls.push_back("update " + std::to_string(value)); })
        .OnComplete([&] { calls.push_back("complete"); })
        .OnKill([&] { calls.push_back("kill"); })
        .OnWaypointChange([&](int32_t) { calls.push_back("waypoint"); });
    // The third frame comes after the kill and must add no call. The waypoint slot is filled too,
    // yet a plain value tween leaves it silent.
    frames(3);
    EXPECT_EQ(calls, (std::vector<std::string>{"start 0", "update 1", "update 2", "complete", "kill"}));
}

TEST_F(Callbacks, ReplacingOrClearingASlotFromInsideItself) {
    int first = 0, second = 0;
    core::Ref<Tween> tween = intTween(10, 1);
    tween->OnUpdate([&] {
        ++first;
        tween->OnUpdate([&] { ++second; });  // replaces the running callback
    });
    // Frame 1 runs the first callback, which swaps itself out; frames 2 and 3 run the new one,
    // hence 1 and 2 calls.
    frames(3);
    EXPECT_EQ(first, 1);
    EXPECT_EQ(second, 2);
    // A null callback empties the slot, so the next frame steps the tween but leaves the count at
    // 2.
    tween->OnUpdate(nullptr);
    frames(1);
    EXPECT_EQ(second, 2);
}

TEST_F(Callbacks, CallbacksMakeAndKillTweens) {
    core::Ref<Tween> made;
    int victimKills = 0;
    float madeValue = 0;
    // Ten seconds long, so within this test it can only end through the kill in the callback
    // below.
    core::Ref<Tween> victim = floatTween(1, 10);
    victim->OnKill([&] { ++victimKills; });
    core::Ref<Tween> first = intTween(1, 1.0f / 64);
    first->OnComplete([&] {
        made = Tween::To([&] { return madeValue; }, [&](float v) { madeValue = v; }, 1.0f, 1);
        victim->Kill();
        // With auto-kill on, completion kills this tween as well; the explicit kill in the middle
        // of that must do no harm.
        first->Kill();  // itself, while completing
    });
    frames(1);
    EXPECT_FALSE(first->IsActive());
    EXPECT_EQ(victimKills, 1);
    ASSERT_TRUE(made);
    EXPECT_EQ(madeValue, 0.0f);  // made during the frame: first step in the next one
    frames(1);
    EXPECT_NEAR(madeValue, 1.0f / 64, 1e-7);
    // Only `made` is left: the victim and `first` have gone from the runner.
    EXPECT_EQ(TweenRunner::Count(), 1u);
}

TEST_F(Callbacks, AStartCallbackThatKillsStopsThePlay) {
    core::Ref<Tween> tween = intTween(10, 1);
    // The start callback runs before the first write, so a kill there leaves `written` empty.
    tween->OnStart([&] { tween->Kill(); });
    frames(2);
    EXPECT_TRUE(written.empty());
    EXPECT_FALSE(tween->IsActive());
}

TEST_F(Callbacks, TheEngineResetDropsTweensWithoutCallbacks) {
    int kills = 0;
    core::Ref<Tween> tween = intTween(10, 1);
    tween->OnKill([&] { ++kills; });
    engine::FrameLoop::Reset(clock);
    frames(4);
    EXPECT_FALSE(tween->IsActive());
    EXPECT_EQ(kills, 0);
    EXPECT_TRUE(written.empty());
    // The dropped tween wrote nothing, so `value` is still 0 and this one plays from 0 to 10 in
    // its 64 frames.
    core::Ref<Tween> next = intTween(10, 1);  // a new runner takes it
    frames(64);
    EXPECT_EQ(value, 10);
}

// A callback that destroys the runner's object at once ends the pass: the tweens after it are
// dropped, without callbacks, and never stepped.
TEST_F(Callbacks, ACallbackThatDestroysTheRunnerEndsThePass) {
    int laterKills = 0;
    core::Ref<Tween> first = intTween(1, 1.0f / 64);
    first->OnComplete(
        [] { engine::EngineObject::DestroyImmediate(engine::GameObject::Find("TweenRunner")); });
    // These are made after `first`, so the pass would reach them after the callback has destroyed
    // the runner. One step of one of them would already move `number` to 1/64.
    std::vector<core::Ref<Tween>> later;
    for (int i = 0; i < 8; ++i) {
        later.push_back(floatTween(1, 1));
        later.back()->OnKill([&] { ++laterKills; });
    }
    frames(2);
    EXPECT_EQ(value, 1);
    EXPECT_EQ(number, 0.0f);
    for (const core::Ref<Tween>& tween : later) EXPECT_FALSE(tween->IsActive());
    EXPECT_EQ(laterKills, 0);
    EXPECT_EQ(TweenRunner::Count(), 0u);
}

}  // namespace
}  // namespace tarvix::tween
