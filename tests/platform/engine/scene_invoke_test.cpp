// Named invokes: their place in the frame, repetition, cancelling and bad names.
#include <gmock/gmock.h>

#include "platform/core/Exception.hpp"
#include "platform/engine/Time.hpp"
#include "scene_fixture.hpp"

namespace tarvix::engine::test {
namespace {

using ::testing::ElementsAre;

// Runs one frame before each test, so the host has already had its Start, the frame count is 1 and
// the time is 0.1. The frame numbers and due times in the tests build on this.
class InvokeTest : public SceneTest {
protected:
    void SetUp() override {
        SceneTest::SetUp();
        host = MakeRecorded("host", "r");
        Step();
        TakeJournal();
    }

    core::Ref<Recorder> host;
};

TEST_F(InvokeTest, DueInvokesRunAfterUpdatesAndRoutinesBeforeLateUpdates) {
    core::Ref<Recorder> other = MakeRecorded("other", "o");
    host->hooks["Update"] = [this] {
        // Limits the work to the first frame of the test; otherwise frame 3 would schedule the
        // invoke and start the routine again.
        if (Time::FrameCount() == 2) {
            host->Invoke("Once", 0);
            // The first step runs inside StartCoroutine, so "co#0@2" comes before o.Update. The
            // second step waits for frame 3 and runs after both updates.
            host->StartCoroutine(ScriptedRoutine::Yielding("co", 1, nullptr));
        }
    };
    TakeJournal();
    Step();
    Step();
    EXPECT_THAT(TakeJournal(), ElementsAre("o.Start", "r.Update", "co#0@2", "o.Update", "r.Once",
                                           "r.LateUpdate", "o.LateUpdate", "r.Update", "o.Update", "co#1@3",
                                           "r.LateUpdate", "o.LateUpdate"));
    EXPECT_FALSE(host->IsInvoking());
}

// Frame n is at t = 0.1 n, so the call due at 0.35 runs in frame 4 and the one due at 0.85 in
// frame 9. The call due at 1.35 lies beyond the last frame.
TEST_F(InvokeTest, RepeatingInvokeRunsOnScheduleUntilCancelled) {
    std::vector<int64_t> tickFrames;
    host->hooks["Tick"] = [&] { tickFrames.push_back(Time::FrameCount()); };
    host->InvokeRepeating("Tick", 0.25f, 0.5f);  // now t = 0.1; due 0.35, 0.85, 1.35, ...
    for (int i = 0; i < 12; ++i) Step(0.1);      // frames 2..13 at t = 0.2 .. 1.3
    EXPECT_THAT(tickFrames, ElementsAre(4, 9));
    EXPECT_TRUE(host->IsInvoking("Tick"));
    EXPECT_FALSE(host->IsInvoking("Once"));

    host->CancelInvoke("Tick");
    EXPECT_FALSE(host->IsInvoking());
    // These frames reach t = 2.3, past the times 1.35 and 1.85, so a repeat that survived the
    // cancel would show.
    for (int i = 0; i < 10; ++i) Step(0.1);
    EXPECT_THAT(tickFrames, ElementsAre(4, 9));
}

// Scheduled at 0.1 with a delay of 0.5, the call is due at scaled time 0.6. Each step of 0.6 adds
// 0.3 at half speed.
TEST_F(InvokeTest, InvokesFollowScaledTimeAndRunWhileDisabled) {
    Time::SetTimeScale(0.5f);
    host->Invoke("Once", 0.5f);
    // Disabling stops Update and LateUpdate but not invokes, which leaves "r.Once" as the sole
    // entry.
    host->SetEnabled(false);
    TakeJournal();
    Step(0.6);  // scaled time 0.4
    EXPECT_THAT(TakeJournal(), ::testing::IsEmpty());
    Step(0.6);  // 0.7, past 0.6
    EXPECT_THAT(TakeJournal(), ElementsAre("r.Once"));
}

TEST_F(InvokeTest, DestroyCancelsInvokes) {
    host->InvokeRepeating("Tick", 0, 0.1f);
    host->Invoke("Once", 0.05f);
    EngineObject::Destroy(host->GetGameObject());
    Step();
    EXPECT_FALSE(host->IsInvoking());
    // Destruction waits for the end of the frame, so invokes already due may still have run in it.
    // Their entries are dropped here, and only the next frame has to be silent.
    TakeJournal();
    Step();
    EXPECT_THAT(TakeJournal(), ::testing::IsEmpty());
}

// The name is not checked when the invoke is scheduled, only when it falls due: then the behaviour
// reports it as unknown and the repeat ends. A zero or negative interval throws at once and leaves
// nothing scheduled.
TEST_F(InvokeTest, UnknownMethodIsDroppedAndBadIntervalFails) {
    host->InvokeRepeating("NoSuchMethod", 0, 0.1f);
    EXPECT_TRUE(host->IsInvoking("NoSuchMethod"));
    Step();
    EXPECT_FALSE(host->IsInvoking("NoSuchMethod"));
    EXPECT_THROW(host->InvokeRepeating("Tick", 0, 0), core::Exception);
    EXPECT_THROW(host->InvokeRepeating("Tick", 0, -1), core::Exception);
    EXPECT_FALSE(host->IsInvoking());
}

}  // namespace
}  // namespace tarvix::engine::test
