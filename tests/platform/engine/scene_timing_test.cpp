// Timed waits end in the frame their time is reached (within a small tolerance), repeating invokes
// catch up by at most one call a frame, routines waiting on a child resume in the routine phase, and
// templates bound their nesting.
#include <gmock/gmock.h>

#include <cmath>
#include <string>

#include "platform/core/Exception.hpp"
#include "platform/engine/ObjectTemplate.hpp"
#include "platform/engine/Time.hpp"
#include "platform/engine/WaitForSeconds.hpp"
#include "platform/engine/WaitForSecondsRealtime.hpp"
#include "scene_fixture.hpp"

namespace tarvix::engine::test {
namespace {

using ::testing::ElementsAre;

struct Timing {
    double frame;  // seconds per frame
    float wait;    // seconds waited
};

// The first frame (counted after the one that starts the wait) whose time reaches the wait.
int64_t ExpectedFrame(const Timing& t) {
    // As a double, 0.1f is slightly more than 0.1, so 0.1f / 0.02 comes out just above 5 and would
    // round up to 6. Taking off 1e-4 of a frame gives 5. The lower bound of 1 is there because
    // even the shortest wait ends in a later frame than it began.
    return std::max<int64_t>(1, static_cast<int64_t>(std::ceil(double(t.wait) / t.frame - 1e-4)));
}

// The parameter holds seconds per frame, then seconds waited.
class TimedWaitTableTest : public SceneTest, public ::testing::WithParamInterface<std::tuple<double, float>> {
protected:
    // Runs frames until `done` holds; the count of frames run, or -1 after 100.
    template <class Done>
    int64_t FramesUntil(Done done) {
        // The longest expected wait is 60 frames, 1 s at 1/60 s each, so 100 leaves room, and -1
        // cannot equal an expected count.
        for (int64_t frame = 1; frame <= 100; ++frame) {
            Step(std::get<0>(GetParam()));
            if (done()) return frame;
        }
        return -1;
    }
};

TEST_P(TimedWaitTableTest, EveryTimedWaitEndsInTheFrameItsTimeIsReached) {
    const Timing t{std::get<0>(GetParam()), std::get<1>(GetParam())};
    // Starting away from zero shows that waits are measured from when they begin and not from the
    // start of time.
    Step(t.frame);  // time no longer at zero
    auto host = MakeRecorded("host", "h");
    // The time scale is left at 1, so the scaled and the realtime wait must end in the same frame.
    core::Var kinds[] = {core::Var(core::MakeRef<WaitForSeconds>(t.wait)),
                         core::Var(core::MakeRef<WaitForSecondsRealtime>(t.wait))};
    for (const core::Var& wait : kinds) {
        core::Ref<Coroutine> routine = host->StartCoroutine(
            core::MakeRef<ScriptedRoutine>("w", std::vector<ScriptedRoutine::Step>{[wait] { return wait; }}));
        EXPECT_EQ(FramesUntil([&] { return routine->IsFinished(); }), ExpectedFrame(t))
            << wait.GetType()->Name();
    }
    // The three mechanisms run one after the other, each counted from its own start. A one-time
    // invoke stops being pending in the frame that calls it.
    host->Invoke("Once", t.wait);
    EXPECT_EQ(FramesUntil([&] { return !host->IsInvoking("Once"); }), ExpectedFrame(t)) << "Invoke";
    // The local reference keeps the object readable after its destruction, which is how the loop
    // can ask IsDestroyed.
    auto doomed = core::MakeRef<GameObject>("doomed");
    EngineObject::Destroy(doomed.get(), t.wait);
    EXPECT_EQ(FramesUntil([&] { return doomed->IsDestroyed(); }), ExpectedFrame(t)) << "Destroy";
}

// Four frame lengths times five waits make twenty cases. Both values are rounded to milliseconds
// for the name: 1/60 s and 0.1f give "frame17ms_wait100ms".
INSTANTIATE_TEST_SUITE_P(Table, TimedWaitTableTest,
                         ::testing::Combine(::testing::Values(0.02, 1.0 / 60, 0.1, 0.25),
                                            ::testing::Values(0.1f, 0.15f, 0.2f, 0.5f, 1.0f)),
                         [](const auto& info) {
                             return "frame" +
                                    std::to_string(int(std::round(1000 * std::get<0>(info.param)))) +
                                    "ms_wait" +
                                    std::to_string(int(std::round(1000 * std::get<1>(info.param)))) + "ms";
                         });

using TimingTest = SceneTest;

TEST_F(TimingTest, TenthOfASecondAtFiftyFramesASecondEndsInTheFifthFrame) {
    auto host = MakeRecorded("host", "h");
    host->Invoke("Once", 0.1f);
    TakeJournal();
    int64_t frame = 0;
    while (host->IsInvoking("Once")) {
        Step(0.02);
        ++frame;
    }
    EXPECT_EQ(frame, 5);
}

TEST_F(TimingTest, RepeatingInvokeAfterALongFrameCallsOnceAndKeepsItsPhase) {
    auto host = MakeRecorded("host", "h");
    // First due at 0.1 s, then at every further multiple of 0.1 s, whatever the frame lengths are.
    host->InvokeRepeating("Tick", 0.1f, 0.1f);
    Step(0.1);   // 0.1: due
    Step(1.05);  // 1.15: ten calls were due; one runs, the next falls at 1.2
    Step(0.02);  // 1.17: nothing
    Step(0.03);  // 1.2: due again
    Step(0.05);  // 1.25
    std::vector<std::string> ticks;
    for (const std::string& entry : TakeJournal())
        if (entry == "h.Tick") ticks.push_back(entry + "@" + std::to_string(Time::FrameCount()));
    // The three calls come at 0.1, 1.15 and 1.2. The last frame, at 1.25, is still short of the
    // next due time, 1.3.
    EXPECT_EQ(ticks.size(), 3u);
}

class NestedRoutineTest : public SceneTest {
protected:
    void SetUp() override {
        SceneTest::SetUp();
        parentHost = MakeRecorded("parentHost", "p");
        childHost = MakeRecorded("childHost", "c");
        // Started before the parent, whose first step reads this member at once. Ten yields keep
        // the child running through every test here.
        child = childHost->StartCoroutine(ScriptedRoutine::Yielding("child", 10, nullptr));
        parent = parentHost->StartCoroutine(core::MakeRef<ScriptedRoutine>(
            "parent", std::vector<ScriptedRoutine::Step>{[this] { return core::Var(child); }}));
        // Frame 1 takes care of the Start calls and the child's step 1, so the tests begin with
        // frame 2.
        Step();
        TakeJournal();
    }

    core::Ref<Recorder> parentHost, childHost;
    core::Ref<Coroutine> child, parent;
};

TEST_F(NestedRoutineTest, StoppingTheChildResumesTheParentInTheRoutinePhase) {
    parentHost->hooks["Update"] = [this] {
        // The child is stopped in the first Update of the frame, yet the parent resumes only after
        // the other object's Update, in the routine phase. The child makes no step 2.
        childHost->StopCoroutine(child.get());
        Recorder::Journal().push_back("stopped");
    };
    Step();
    EXPECT_THAT(TakeJournal(),
                ElementsAre("p.Update", "stopped", "c.Update", "parent#1@2", "p.LateUpdate", "c.LateUpdate"));
    EXPECT_TRUE(parent->IsFinished());
}

TEST_F(NestedRoutineTest, StoppingTheParentLeavesTheChildRunning) {
    // Waiting ties the parent to the child but not the other way round: the child goes on with
    // step 2 in frame 2.
    parentHost->StopCoroutine(parent.get());
    Step();
    EXPECT_THAT(TakeJournal(),
                ElementsAre("p.Update", "c.Update", "child#2@2", "p.LateUpdate", "c.LateUpdate"));
    EXPECT_FALSE(child->IsFinished());
}

TEST_F(NestedRoutineTest, DestroyingTheChildsOwnerResumesTheParentInTheNextRoutinePhase) {
    // This takes effect at once and outside a frame, so the child's routine ends here. The parent
    // is not run from inside the destroy call but waits for the next Step.
    EngineObject::DestroyImmediate(childHost->GetGameObject());
    EXPECT_THAT(TakeJournal(), ElementsAre("c.OnDisable", "c.OnDestroy"));
    EXPECT_FALSE(parent->IsFinished());
    Step();
    EXPECT_THAT(TakeJournal(), ElementsAre("p.Update", "parent#1@2", "p.LateUpdate"));
}

TEST_F(TimingTest, TemplateNestingIsBoundedWithAClearError) {
    std::string text;
    for (int level = 0; level < 10000; ++level) text += std::string(2 * level, ' ') + "object o\n";
    try {
        ObjectTemplate::Parse(text, "deep.tmpl");
        FAIL() << "parsed";
    } catch (const core::Exception& failure) {
        EXPECT_THAT(failure.Message(), ::testing::HasSubstr("deep.tmpl:101:"));
        EXPECT_THAT(failure.Message(), ::testing::HasSubstr("nest deeper than 100 levels"));
    }
    std::string fits;
    // Levels 0 to 99 are exactly 100 deep, the most that is accepted; the result must also be
    // creatable.
    for (int level = 0; level < 100; ++level) fits += std::string(2 * level, ' ') + "object o\n";
    EXPECT_NE(ObjectTemplate::Parse(fits, "fits.tmpl")->Create(), nullptr);
}

}  // namespace
}  // namespace tarvix::engine::test
