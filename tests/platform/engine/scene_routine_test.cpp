// Frame-stepped routines: when each kind of wait resumes, and when routines stop.
#include <gmock/gmock.h>

#include <algorithm>

#include "platform/core/Exception.hpp"
#include "platform/engine/AsyncOperation.hpp"
#include "platform/engine/Coroutine.hpp"
#include "platform/engine/Time.hpp"
#include "platform/engine/WaitForEndOfFrame.hpp"
#include "platform/engine/WaitForSeconds.hpp"
#include "platform/engine/WaitForSecondsRealtime.hpp"
#include "scene_fixture.hpp"

namespace tarvix::engine::test {
namespace {

using ::testing::ElementsAre;

class RoutineTest : public SceneTest {
protected:
    // No frame runs here, so Start is still pending and "r.Start" opens the first Step of each
    // test that leaves the host enabled. The Awake and OnEnable entries are dropped.
    void SetUp() override {
        SceneTest::SetUp();
        host = MakeRecorded("host", "r");
        TakeJournal();
    }

    core::Ref<Recorder> host;
};

TEST_F(RoutineTest, FirstStepRunsAtOnceThenOncePerFrameAfterUpdate) {
    // Entries read label#step@frame. Two yields make three steps: step 0 inside StartCoroutine in
    // frame 0, step 1 in frame 1, and step 2 in frame 2, which also ends the routine.
    core::Ref<Coroutine> routine = host->StartCoroutine(ScriptedRoutine::Yielding("co", 2, nullptr));
    EXPECT_THAT(TakeJournal(), ElementsAre("co#0@0"));
    Step();
    Step();
    EXPECT_THAT(TakeJournal(), ElementsAre("r.Start", "r.Update", "co#1@1", "r.LateUpdate", "r.Update",
                                           "co#2@2", "r.LateUpdate"));
    EXPECT_TRUE(routine->IsFinished());
}

TEST_F(RoutineTest, RoutineStartedInUpdateWaitsUntilTheNextFrame) {
    host->hooks["Update"] = [this] {
        // Without the frame check each Update would start another routine.
        if (Time::FrameCount() == 1) host->StartCoroutine(ScriptedRoutine::Yielding("co", 1, nullptr));
    };
    Step();
    Step();
    // Step 0 runs inside the Update call that starts the routine. The routine phase of the same
    // frame then passes it over, so step 1 comes in frame 2 and not in frame 1.
    EXPECT_THAT(TakeJournal(), ElementsAre("r.Start", "r.Update", "co#0@1", "r.LateUpdate", "r.Update",
                                           "co#1@2", "r.LateUpdate"));
}

// One row of the wait table. The wait is made by a function, so each case gets a new object at the
// moment the routine yields it.
struct TimedWait {
    const char* name;
    core::Var (*make)();
    float timeScale;
    int64_t resumeFrame;  // frames of 0.25 s each; 0: still waiting after 8 frames
};

// Scaled waits count frame length times scale: at scale 2 a 0.25 s frame adds 0.5 s, so 1 s ends
// in frame 2, and at scale 0 it does not end. Realtime waits ignore the scale: 0.5 s takes two
// frames even when paused. A zero wait still costs one frame.
const TimedWait kTimedWaits[] = {
    {"scaled", [] { return core::Var(core::MakeRef<WaitForSeconds>(1.0f)); }, 1.0f, 4},
    {"scaled double speed", [] { return core::Var(core::MakeRef<WaitForSeconds>(1.0f)); }, 2.0f, 2},
    {"scaled paused", [] { return core::Var(core::MakeRef<WaitForSeconds>(1.0f)); }, 0.0f, 0},
    {"scaled zero", [] { return core::Var(core::MakeRef<WaitForSeconds>(0.0f)); }, 1.0f, 1},
    {"realtime", [] { return core::Var(core::MakeRef<WaitForSecondsRealtime>(0.5f)); }, 0.0f, 2},
    {"realtime slow", [] { return core::Var(core::MakeRef<WaitForSecondsRealtime>(1.0f)); }, 0.5f, 4},
};

class TimedWaitTest : public RoutineTest, public ::testing::WithParamInterface<TimedWait> {};

TEST_P(TimedWaitTest, ResumesInTheFrameTheWaitEnds) {
    // Set before the routine starts, because StartCoroutine already runs the step that makes the
    // wait.
    Time::SetTimeScale(GetParam().timeScale);
    core::Ref<Coroutine> routine = host->StartCoroutine(
        core::MakeRef<ScriptedRoutine>("co", std::vector<ScriptedRoutine::Step>{GetParam().make}));
    int64_t resumedIn = 0;
    // The loop stops at the first frame that finishes the routine. If none of the eight does,
    // resumedIn stays 0, which is the table's value for a wait that is still going on.
    for (int frame = 1; frame <= 8 && !resumedIn; ++frame) {
        Step(0.25);
        if (routine->IsFinished()) resumedIn = Time::FrameCount();
    }
    EXPECT_EQ(resumedIn, GetParam().resumeFrame);
}

// Test names may hold only letters, digits and underscores, so the spaces in the table's names are
// replaced: "scaled paused" becomes "scaled_paused".
INSTANTIATE_TEST_SUITE_P(Waits, TimedWaitTest, ::testing::ValuesIn(kTimedWaits),
                         [](const ::testing::TestParamInfo<TimedWait>& info) {
                             std::string name = info.param.name;
                             std::replace(name.begin(), name.end(), ' ', '_');
                             return name;
                         });

TEST_F(RoutineTest, EndOfFrameResumesAfterEveryLateUpdate) {
    core::Ref<Recorder> other = MakeRecorded("other", "o");
    host->hooks["Update"] = [this] {
        if (Time::FrameCount() == 1) {
            // Started from the host's Update, so step 0 lands between "r.Update" and "o.Update".
            // The wait then ends in the same frame, but only after the other object's LateUpdate.
            // Yielding it again from there waits for the end of frame 2 and does not resume twice
            // in frame 1.
            host->StartCoroutine(ScriptedRoutine::Yielding("co", 2, core::MakeRef<WaitForEndOfFrame>()));
        }
    };
    Step();
    Step();
    EXPECT_THAT(TakeJournal(), ElementsAre("o.Awake", "o.OnEnable", "r.Start", "o.Start", "r.Update",
                                           "co#0@1", "o.Update", "r.LateUpdate", "o.LateUpdate", "co#1@1",
                                           "r.Update", "o.Update", "r.LateUpdate", "o.LateUpdate", "co#2@2"));
}

// Notes the late frame step in the journal while a test wants it.
bool g_noteLateStep = false;
// A plain function cannot capture test state, so the flag is what switches the entry on and off.
void NoteLateStep() {
    if (g_noteLateStep) Recorder::Journal().push_back("late");
}

TEST_F(RoutineTest, LateFrameStepsRunAfterTheEndOfFrameAndBeforeDestroys) {
    FrameLoop::AddLateFrameStep(&NoteLateStep);
    FrameLoop::AddLateFrameStep(&NoteLateStep);  // once is enough
    g_noteLateStep = true;
    host->hooks["Update"] = [this] {
        // No frame check is needed here: the object is destroyed at the end of this first frame,
        // so Update runs once.
        host->StartCoroutine(ScriptedRoutine::Yielding("co", 1, core::MakeRef<WaitForEndOfFrame>()));
        // Destroy takes effect late in the frame. The object still gets its LateUpdate, its
        // routine resumes at the end of the frame and the late step runs, and only then come
        // OnDisable and OnDestroy.
        EngineObject::Destroy(host->GetGameObject());
    };
    Step();
    g_noteLateStep = false;
    EXPECT_THAT(TakeJournal(), ElementsAre("r.Start", "r.Update", "co#0@1", "r.LateUpdate", "co#1@1", "late",
                                           "r.OnDisable", "r.OnDestroy"));
}

TEST_F(RoutineTest, WaitingForAnotherRoutineResumesWhenItEnds) {
    // Inner makes its last step in frame 2, and outer, which waits for it, resumes later in that
    // same routine phase: "in#2@2", then "out#1@2".
    core::Ref<Coroutine> inner = host->StartCoroutine(ScriptedRoutine::Yielding("in", 2, nullptr));
    // The step yields the running routine itself, so outer waits for inner without starting it a
    // second time.
    core::Ref<Coroutine> outer = host->StartCoroutine(core::MakeRef<ScriptedRoutine>(
        "out", std::vector<ScriptedRoutine::Step>{[&] { return core::Var(inner); }}));
    // A yielded enumerator object runs as a routine of its own and is waited for.
    core::Ref<Coroutine> viaEnumerator = host->StartCoroutine(
        core::MakeRef<ScriptedRoutine>("via", std::vector<ScriptedRoutine::Step>{[] {
                                           return core::Var(ScriptedRoutine::Yielding("sub", 1, nullptr));
                                       }}));
    // The yielded enumerator takes its first step within the StartCoroutine call of its parent. It
    // therefore ends in frame 1, and "via" goes on in that frame.
    EXPECT_THAT(TakeJournal(), ElementsAre("in#0@0", "out#0@0", "via#0@0", "sub#0@0"));
    Step();
    Step();
    EXPECT_THAT(TakeJournal(), ElementsAre("r.Start", "r.Update", "in#1@1", "sub#1@1", "via#1@1",
                                           "r.LateUpdate", "r.Update", "in#2@2", "out#1@2", "r.LateUpdate"));
    EXPECT_TRUE(outer->IsFinished());
    EXPECT_TRUE(viaEnumerator->IsFinished());
}

TEST_F(RoutineTest, WaitingForAnOperationResumesAfterItIsDone) {
    core::Ref<AsyncOperation> operation = core::MakeRef<AsyncOperation>();
    core::Ref<Coroutine> routine = host->StartCoroutine(core::MakeRef<ScriptedRoutine>(
        "co", std::vector<ScriptedRoutine::Step>{[&] { return core::Var(operation); }}));
    host->hooks["Update"] = [&] {
        // Completed during Update of frame 3, before the routine phase, so the routine resumes in
        // that same frame and not one later.
        if (Time::FrameCount() == 3) operation->Complete();
    };
    for (int i = 0; i < 2; ++i) Step();
    EXPECT_FALSE(routine->IsFinished());
    TakeJournal();
    Step();
    EXPECT_THAT(TakeJournal(), ElementsAre("r.Update", "co#1@3", "r.LateUpdate"));
    EXPECT_FLOAT_EQ(operation->Progress(), 1.0f);
}

TEST_F(RoutineTest, StoppedRoutinesNeverResume) {
    // The enumerator is held separately so that its disposed flag can be read after the routine
    // has been stopped.
    core::Ref<ScriptedRoutine> first = ScriptedRoutine::Yielding("a", 5, nullptr);
    core::Ref<Coroutine> a = host->StartCoroutine(first);
    core::Ref<Coroutine> b = host->StartCoroutine(ScriptedRoutine::Yielding("b", 5, nullptr));
    core::Ref<Coroutine> c = host->StartCoroutine(ScriptedRoutine::Yielding("c", 5, nullptr));
    // This routine waits for b, which is stopped below: being stopped must count as an end for
    // whoever waits.
    core::Ref<Coroutine> waiter = host->StartCoroutine(core::MakeRef<ScriptedRoutine>(
        "w", std::vector<ScriptedRoutine::Step>{[&] { return core::Var(b); }}));
    TakeJournal();
    host->StopCoroutine(a.get());
    EXPECT_TRUE(a->IsFinished());
    EXPECT_TRUE(first->disposed);
    // A routine can be stopped by its handle, as with a, or by the enumerator it runs, as here.
    host->StopCoroutine(b->Routine());
    EXPECT_THAT(TakeJournal(), ElementsAre());  // the waiter resumes in the routine phase, not in here
    Step();
    // Neither a nor b makes another step, c goes on, and the waiter resumes because b is over.
    EXPECT_THAT(TakeJournal(), ElementsAre("r.Start", "r.Update", "c#1@1", "w#1@1", "r.LateUpdate"));
    host->StopAllCoroutines();
    Step();
    EXPECT_THAT(TakeJournal(), ElementsAre("r.Update", "r.LateUpdate"));
    EXPECT_TRUE(c->IsFinished());
}

TEST_F(RoutineTest, RoutinesStopWithTheirObject) {
    core::Ref<Recorder> hidden = MakeRecorded("hidden", "h");
    core::Ref<Coroutine> onHost = host->StartCoroutine(ScriptedRoutine::Yielding("host", 5, nullptr));
    core::Ref<Coroutine> onHidden = hidden->StartCoroutine(ScriptedRoutine::Yielding("hid", 5, nullptr));
    Step();
    // Deactivating the object ends its routines for good: making it active again below does not
    // bring them back.
    hidden->GetGameObject()->SetActive(false);
    host->hooks["Update"] = [this] { EngineObject::Destroy(host->GetGameObject()); };
    Step();
    hidden->GetGameObject()->SetActive(true);
    TakeJournal();
    Step();
    // Start is not repeated after the reactivation, and the destroyed host adds no entries.
    EXPECT_THAT(TakeJournal(), ElementsAre("h.Update", "h.LateUpdate"));
    EXPECT_TRUE(onHost->IsFinished());
    EXPECT_TRUE(onHidden->IsFinished());
    EXPECT_EQ(onHost->Owner(), nullptr);

    hidden->GetGameObject()->SetActive(false);
    // An inactive object and a destroyed one both refuse new routines. The exception comes before
    // the first step, so no "x" entry shows up in the journal check at the end.
    EXPECT_THROW(hidden->StartCoroutine(ScriptedRoutine::Yielding("x", 1, nullptr)), core::Exception);
    EXPECT_THROW(host->StartCoroutine(ScriptedRoutine::Yielding("x", 1, nullptr)), core::Exception);
    EXPECT_THROW(hidden->StartCoroutine(nullptr), core::Exception);
    EXPECT_THAT(TakeJournal(), ElementsAre("h.OnDisable"));
}

TEST_F(RoutineTest, DisablingTheBehaviourKeepsItsRoutinesRunning) {
    core::Ref<Coroutine> routine = host->StartCoroutine(ScriptedRoutine::Yielding("co", 1, nullptr));
    // Only the component is disabled and its object stays active, so Start, Update and LateUpdate
    // are skipped while the routine still steps.
    host->SetEnabled(false);
    TakeJournal();
    Step();
    EXPECT_THAT(TakeJournal(), ElementsAre("co#1@1"));
    EXPECT_TRUE(routine->IsFinished());
}

TEST_F(RoutineTest, FailingStepEndsOnlyThatRoutine) {
    // The first step yields null, which waits one frame, so the throw happens inside the routine
    // phase of frame 1 and not in StartCoroutine. The exception must not leave Step or hold up the
    // second routine.
    core::Ref<Coroutine> failing = host->StartCoroutine(core::MakeRef<ScriptedRoutine>(
        "bad", std::vector<ScriptedRoutine::Step>{
                   [] { return core::Var(); },
                   []() -> core::Var { throw core::Exception(core::ExceptionKind::Format, "x"); }}));
    core::Ref<Coroutine> fine = host->StartCoroutine(ScriptedRoutine::Yielding("ok", 2, nullptr));
    Step();
    EXPECT_TRUE(failing->IsFinished());
    EXPECT_FALSE(fine->IsFinished());
    Step();
    EXPECT_TRUE(fine->IsFinished());
}

}  // namespace
}  // namespace tarvix::engine::test
