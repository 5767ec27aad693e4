// The boot's fade sequence on the tween stand-in, on a stepped clock.
#include <gtest/gtest.h>

#include <memory>

#include "platform/engine/Clock.hpp"
#include "platform/engine/FrameLoop.hpp"
#include "platform/engine/GameObject.hpp"
#include "platform/uikit/Image.hpp"
#include "shell/boot/TweenSequence.hpp"

namespace tarvix::shell {
namespace {

// Plays fade sequences on a hand-driven clock and checks the graphic's alpha and the number of
// completions at chosen moments. Time passes only when a test advances the clock and then steps
// the frame loop, in that order, so each result follows from the frames given. A sequence lives on
// one object and may fade a graphic on another, which lets the tests destroy either side alone.
class TweenSequenceTest : public ::testing::Test {
protected:
    static constexpr double kFrame = 1.0 / 64;  // exact in binary

    void SetUp() override {
        // The loop must run on this test's clock before any object is made; the tear-down takes
        // the clock away again.
        engine::FrameLoop::Reset(clock);
        host = core::MakeRef<engine::GameObject>("PreventTips");
        tips = host->AddComponent<uikit::Image>();
        tips->SetColor({1, 1, 1, 0});
    }
    void TearDown() override { engine::FrameLoop::Reset(); }

    void Seconds(double seconds) {
        // Adding 0.5 rounds to the nearest frame, so a quotient just under a whole number loses
        // none: 1 s gives 64 frames, and 1.5 s less one frame gives 95.
        for (int i = 0; i < static_cast<int>(seconds / kFrame + 0.5); ++i) {
            clock->Advance(kFrame);
            engine::FrameLoop::Step();
        }
    }
    float Alpha() const { return tips->Color().a; }

    std::shared_ptr<engine::ManualClock> clock = std::make_shared<engine::ManualClock>();
    core::Ref<engine::GameObject> host;
    core::Ref<uikit::Image> tips;
};

TEST_F(TweenSequenceTest, ThePreRollFadesUpAndDownThenCompletesOnce) {
    int completed = 0;
    core::Ref<TweenSequence> sequence = TweenSequence::Create(*host);
    // The completion kills its own sequence and destroys the host while the sequence is still
    // being updated, so both must be possible from inside the call.
    sequence->AppendFade(*tips, 1, 2).AppendFade(*tips, 0, 2).OnComplete([&] {
        ++completed;
        sequence->Kill();
        engine::EngineObject::Destroy(host.get());
    });
    struct Step {
        double seconds;  // more time on the clock
        float alpha;
        int completed;
    };
    // The times add up from row to row. At 2.5 s the fade down has run 0.5 of its 2 s, so alpha is
    // 0.75; one frame before the end it is (1/64) / 2 = 1/128. The last row shows that nothing
    // runs after completion.
    const Step steps[] = {
        {0, 0, 0},      {1, 0.5f, 0}, {1, 1, 0}, {0.5, 0.75f, 0}, {1.5 - kFrame, 1.0f / 128, 0},
        {kFrame, 0, 1}, {1, 0, 1}};
    double at = 0;
    for (const Step& step : steps) {
        Seconds(step.seconds);
        at += step.seconds;
        EXPECT_NEAR(Alpha(), step.alpha, 1e-5) << "at " << at << " s";
        EXPECT_EQ(completed, step.completed) << "at " << at << " s";
    }
    EXPECT_FALSE(sequence->IsActive());
    EXPECT_FALSE(engine::EngineObject::IsAlive(host.get()));
}

TEST_F(TweenSequenceTest, KillAfterCompletionStillRemovesTheSequence) {
    core::Ref<TweenSequence> sequence = TweenSequence::Create(*host);
    sequence->AppendFade(*tips, 1, 1).OnComplete([&] { sequence->Kill(); });
    Seconds(1);
    // Kill came from inside the completion; one more frame later the sequence must be gone while
    // its host stays.
    engine::FrameLoop::Step();
    EXPECT_FALSE(engine::EngineObject::IsAlive(sequence.get()));
    EXPECT_TRUE(engine::EngineObject::IsAlive(host.get()));
}

TEST_F(TweenSequenceTest, UnevenFramesEndEachFadeOnItsTargetAndCarryTheRest) {
    int completed = 0;
    core::Ref<TweenSequence> sequence = TweenSequence::Create(*host);
    sequence->AppendFade(*tips, 1, 2).AppendFade(*tips, 0, 2).OnComplete([&] { ++completed; });
    // The first fade ends inside the second frame, at 2 s. The 0.5 s left over goes to the next
    // fade, which gives 1 - 0.5 / 2 = 0.75.
    for (double frame : {1.5, 1.0}) {  // 2.5 s: half a second into the fade down
        clock->Advance(frame);
        engine::FrameLoop::Step();
    }
    EXPECT_NEAR(Alpha(), 0.75f, 1e-5);
    for (int i = 0; i < 90; ++i) {  // 1.5 s in steps of 1/60
        clock->Advance(1.0 / 60);
        engine::FrameLoop::Step();
    }
    // 1/60 has no exact binary form, so the steps need not add up to exactly 1.5 s. The compare is
    // exact all the same, since a finished fade has to land on its target.
    EXPECT_EQ(Alpha(), 0.0f);
    EXPECT_EQ(completed, 1);
}

TEST_F(TweenSequenceTest, KillingOrLosingTheTargetStopsWithoutCompletion) {
    int completed = 0;
    core::Ref<TweenSequence> killed = TweenSequence::Create(*host);
    killed->AppendFade(*tips, 1, 2).OnComplete([&] { ++completed; });
    Seconds(1);
    killed->Kill();
    Seconds(2);
    EXPECT_NEAR(Alpha(), 0.5f, 1e-5);
    EXPECT_EQ(completed, 0);
    EXPECT_FALSE(engine::EngineObject::IsAlive(killed.get()));

    auto other = core::MakeRef<engine::GameObject>("other");
    // This sequence sits on its own object, so it outlives the graphic that it fades.
    core::Ref<TweenSequence> skipping = TweenSequence::Create(*other);
    skipping->AppendFade(*tips, 1, 1).OnComplete([&] { ++completed; });
    engine::EngineObject::DestroyImmediate(host.get());  // the graphic goes: its fade writes nothing
    Seconds(0.5);
    EXPECT_EQ(completed, 0);
    // A fade without its graphic still takes its full second, so completion comes at 1 s and not
    // at once.
    Seconds(0.5);
    EXPECT_EQ(completed, 1);
}

TEST_F(TweenSequenceTest, DestroyingTheHostKillsTheFades) {
    int completed = 0;
    auto other = core::MakeRef<engine::GameObject>("other");
    core::Ref<TweenSequence> sequence = TweenSequence::Create(*other);
    sequence->AppendFade(*tips, 1, 1).OnComplete([&] { ++completed; });
    Seconds(0.5);
    // Here the sequence loses its own host while the graphic lives on, so alpha stays where the
    // fade left it, at 0.5.
    engine::EngineObject::DestroyImmediate(other.get());
    Seconds(1);
    EXPECT_NEAR(Alpha(), 0.5f, 1e-5);
    EXPECT_EQ(completed, 0);
    EXPECT_FALSE(sequence->IsActive());
}

}  // namespace
}  // namespace tarvix::shell
