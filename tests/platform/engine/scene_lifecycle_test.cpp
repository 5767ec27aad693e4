// Lifecycle order, frame callbacks of inactive and disabled behaviours, and destruction timing.
#include <gmock/gmock.h>

#include "platform/core/Exception.hpp"
#include "platform/engine/Scene.hpp"
#include "platform/engine/SceneManager.hpp"
#include "platform/engine/Time.hpp"
#include "platform/engine/Transform.hpp"
#include "scene_fixture.hpp"

namespace tarvix::engine::test {
namespace {

using ::testing::ElementsAre;
using ::testing::IsEmpty;

using LifecycleTest = SceneTest;

// Follows one behaviour from creation to destruction, emptying the journal after each stage so
// that every list covers one stage.
TEST_F(LifecycleTest, CallbacksRunInEngineOrderOverALife) {
    core::Ref<GameObject> object = core::MakeRef<GameObject>("hero");
    core::Ref<Recorder> recorder = object->AddComponent<Recorder>();
    EXPECT_THAT(TakeJournal(), ElementsAre("r.Awake", "r.OnEnable"));

    Step();
    Step();
    EXPECT_THAT(TakeJournal(),
                ElementsAre("r.Start", "r.Update", "r.LateUpdate", "r.Update", "r.LateUpdate"));

    object->SetActive(false);
    Step();
    object->SetActive(true);
    // The frame run while inactive adds nothing, and neither Awake nor Start is repeated on
    // reactivation.
    EXPECT_THAT(TakeJournal(), ElementsAre("r.OnDisable", "r.OnEnable"));

    EngineObject::Destroy(object.get());
    // Destroy only marks the object. The next frame still gives it Update and LateUpdate, and the
    // teardown callbacks follow at its end.
    EXPECT_THAT(TakeJournal(), IsEmpty());
    Step();
    EXPECT_THAT(TakeJournal(), ElementsAre("r.Update", "r.LateUpdate", "r.OnDisable", "r.OnDestroy"));
    // The references held by the test keep both objects readable after destruction; the component
    // has lost its link to its object by then.
    EXPECT_TRUE(object->IsDestroyed());
    EXPECT_TRUE(recorder->IsDestroyed());
    EXPECT_EQ(recorder->GetGameObject(), nullptr);
}

// Awake depends on the object being active in the hierarchy, while OnEnable and Start also need
// the behaviour to be enabled. Each condition is met in turn to show which callback it releases.
TEST_F(LifecycleTest, AwakeWaitsForTheObjectToBecomeActive) {
    core::Ref<GameObject> parent = core::MakeRef<GameObject>("parent");
    core::Ref<GameObject> child = core::MakeRef<GameObject>("child");
    child->GetTransform()->SetParent(parent->GetTransform());
    parent->SetActive(false);
    core::Ref<Recorder> recorder = child->AddComponent<Recorder>();
    recorder->SetEnabled(false);
    Step();
    EXPECT_THAT(TakeJournal(), IsEmpty());
    EXPECT_FALSE(child->ActiveInHierarchy());

    parent->SetActive(true);  // Awake even though disabled; no OnEnable
    Step();
    EXPECT_THAT(TakeJournal(), ElementsAre("r.Awake"));

    recorder->SetEnabled(true);
    Step();
    EXPECT_THAT(TakeJournal(), ElementsAre("r.OnEnable", "r.Start", "r.Update", "r.LateUpdate"));
}

// Covers an inactive object, a disabled behaviour and an active object below an inactive parent.
// The last keeps its own active flag but still gets no frame callbacks.
TEST_F(LifecycleTest, NoFrameCallbacksForInactiveObjectsOrDisabledBehaviours) {
    core::Ref<Recorder> inactive = MakeRecorded("a", "a");
    core::Ref<Recorder> disabled = MakeRecorded("b", "b");
    core::Ref<Recorder> underInactiveParent = MakeRecorded("c", "c");
    underInactiveParent->GetTransform()->SetParent(inactive->GetTransform());
    inactive->GetGameObject()->SetActive(false);
    disabled->SetEnabled(false);
    // Drops the creation and OnDisable entries, so the two frames have to leave the journal empty.
    TakeJournal();

    Step();
    Step();
    EXPECT_THAT(TakeJournal(), IsEmpty());
    // The object went inactive before its first frame, so its Start is still pending.
    EXPECT_FALSE(inactive->HasStarted());
    EXPECT_FALSE(underInactiveParent->IsActiveAndEnabled());
    EXPECT_TRUE(underInactiveParent->GetGameObject()->ActiveSelf());
}

// Awake and OnEnable run inside AddComponent, in the middle of a.Update, but the new behaviour
// takes no further part in that frame. In the next one its Start comes before any Update.
TEST_F(LifecycleTest, BehaviourAddedDuringUpdateStartsNextFrame) {
    core::Ref<Recorder> first = MakeRecorded("a", "a");
    core::Ref<Recorder> added;
    first->hooks["Update"] = [&] {
        // Adds just once; the hook runs again in the second frame.
        if (!added) added = first->GetGameObject()->AddComponent<Recorder>();
    };
    TakeJournal();
    Step();
    Step();
    EXPECT_THAT(TakeJournal(),
                ElementsAre("a.Start", "a.Update", "r.Awake", "r.OnEnable", "a.LateUpdate", "r.Start",
                            "a.Update", "r.Update", "a.LateUpdate", "r.LateUpdate"));
}

TEST_F(LifecycleTest, DestroyInsideUpdateTakesEffectAtTheEndOfTheFrame) {
    core::Ref<Recorder> killer = MakeRecorded("killer", "k");
    core::Ref<Recorder> victim = MakeRecorded("victim", "v");
    Step();
    TakeJournal();
    // Starts as true so that the check below fails if the LateUpdate hook does not run.
    bool destroyedDuringLateUpdate = true;
    killer->hooks["Update"] = [&] { EngineObject::Destroy(victim->GetGameObject()); };
    killer->hooks["LateUpdate"] = [&] { destroyedDuringLateUpdate = victim->IsDestroyed(); };

    Step();
    EXPECT_FALSE(destroyedDuringLateUpdate);
    // The victim still gets its Update and LateUpdate after it was marked, and is torn down once
    // the late updates are over.
    EXPECT_THAT(TakeJournal(), ElementsAre("k.Update", "v.Update", "k.LateUpdate", "v.LateUpdate",
                                           "v.OnDisable", "v.OnDestroy"));
    EXPECT_TRUE(victim->IsDestroyed());
    EXPECT_FALSE(EngineObject::IsAlive(victim.get()));
    EXPECT_EQ(GameObject::Find("victim"), nullptr);
}

// Passing the component, not its object, removes only that component, and its callbacks run before
// the call returns.
TEST_F(LifecycleTest, DestroyImmediateTakesEffectAtOnce) {
    core::Ref<Recorder> recorder = MakeRecorded("gone", "g");
    TakeJournal();
    EngineObject::DestroyImmediate(recorder.get());
    EXPECT_THAT(TakeJournal(), ElementsAre("g.OnDisable", "g.OnDestroy"));
    EXPECT_TRUE(recorder->IsDestroyed());
    ASSERT_NE(GameObject::Find("gone"), nullptr);  // only the component went
    EXPECT_EQ(GameObject::Find("gone")->GetComponent<Recorder>(), nullptr);
    EXPECT_FALSE(EngineObject::IsAlive(nullptr));
}

// At half speed the steps bring scaled time to 0.5, then 0.875, then exactly 1. Reaching the delay
// is enough; it need not be exceeded.
TEST_F(LifecycleTest, DestroyWithDelayWaitsForScaledTime) {
    core::Ref<Recorder> recorder = MakeRecorded("later", "l");
    Time::SetTimeScale(0.5f);
    EngineObject::Destroy(recorder->GetGameObject(), 1.0f);
    Step(1.0);   // 0.5 s of scaled time
    Step(0.75);  // 0.875 s
    EXPECT_FALSE(recorder->IsDestroyed());
    Step(0.25);  // 1 s
    EXPECT_TRUE(recorder->IsDestroyed());
}

// The hierarchy goes parent first, and each object finishes OnDisable and OnDestroy before the
// next one begins. The objects had not run a frame yet, so their Start calls appear here too.
TEST_F(LifecycleTest, DestroyingAParentDestroysItsChildren) {
    core::Ref<Recorder> parent = MakeRecorded("parent", "p");
    core::Ref<Recorder> child = MakeRecorded("child", "c");
    core::Ref<Recorder> grandchild = MakeRecorded("grandchild", "g");
    child->GetTransform()->SetParent(parent->GetTransform());
    grandchild->GetTransform()->SetParent(child->GetTransform());
    TakeJournal();

    EngineObject::Destroy(parent->GetGameObject());
    Step();
    EXPECT_THAT(TakeJournal(),
                ElementsAre("p.Start", "c.Start", "g.Start", "p.Update", "c.Update", "g.Update",
                            "p.LateUpdate", "c.LateUpdate", "g.LateUpdate", "p.OnDisable", "p.OnDestroy",
                            "c.OnDisable", "c.OnDestroy", "g.OnDisable", "g.OnDestroy"));
    for (const core::Ref<Recorder>& recorder : {parent, child, grandchild}) {
        EXPECT_TRUE(recorder->IsDestroyed()) << recorder->label;
    }
    EXPECT_EQ(SceneManager::GetActiveScene().RootCount(), 0);
}

// Teardown that made a nested call for each level would go 100000 calls deep, so this holds only
// while destruction does not recurse along the chain.
TEST_F(LifecycleTest, DestroyingAVeryDeepChainDoesNotExhaustTheStack) {
    constexpr int kDepth = 100000;
    core::Ref<GameObject> top = core::MakeRef<GameObject>("link");
    // Both ends are held, so the test can tell that destruction reached the last link and not only
    // the first.
    core::Ref<GameObject> bottom = top;
    for (int i = 1; i < kDepth; ++i) {  // grown upwards, so that each parenting is cheap
        core::Ref<GameObject> link = core::MakeRef<GameObject>("link");
        top->GetTransform()->SetParent(link->GetTransform(), false);
        top = link;
    }
    EngineObject::DestroyImmediate(top.get());
    EXPECT_TRUE(top->IsDestroyed());
    EXPECT_TRUE(bottom->IsDestroyed());
    EXPECT_EQ(SceneManager::GetActiveScene().RootCount(), 0);
}

// An object cannot exist without its transform, so both ways of destroying it throw. The frame in
// between shows that the refused Destroy left nothing queued.
TEST_F(LifecycleTest, TransformCannotBeDestroyedAlone) {
    core::Ref<GameObject> object = core::MakeRef<GameObject>("keep");
    EXPECT_THROW(EngineObject::Destroy(object->GetTransform()), core::Exception);
    EXPECT_THROW(EngineObject::DestroyImmediate(object->GetTransform()), core::Exception);
    Step();
    EXPECT_FALSE(object->IsDestroyed());
    EngineObject::DestroyImmediate(object.get());
}

// Unlike frame callbacks, these events also reach inactive objects. Each event goes to both
// remaining behaviours before the next is sent.
TEST_F(LifecycleTest, ApplicationEventsReachEveryBehaviourNotDestroyed) {
    core::Ref<Recorder> active = MakeRecorded("a", "a");
    core::Ref<Recorder> inactive = MakeRecorded("b", "b");
    core::Ref<Recorder> destroyed = MakeRecorded("c", "c");
    inactive->GetGameObject()->SetActive(false);
    EngineObject::DestroyImmediate(destroyed.get());
    TakeJournal();

    FrameLoop::SendApplicationPause(true);
    FrameLoop::SendApplicationFocus(false);
    FrameLoop::SendApplicationQuit();
    EXPECT_THAT(TakeJournal(), ElementsAre("a.Pause(true)", "b.Pause(true)", "a.Focus(false)",
                                           "b.Focus(false)", "a.Quit", "b.Quit"));
}

// The exception leaves the hook after "a.Update" was noted. The other behaviour still updates, and
// the failing one still gets its LateUpdate.
TEST_F(LifecycleTest, FailingCallbackDoesNotStopTheFrame) {
    core::Ref<Recorder> failing = MakeRecorded("a", "a");
    core::Ref<Recorder> other = MakeRecorded("b", "b");
    failing->hooks["Update"] = [] { throw core::Exception(core::ExceptionKind::InvalidOperation, "boom"); };
    TakeJournal();
    Step();
    EXPECT_THAT(TakeJournal(),
                ElementsAre("a.Start", "b.Start", "a.Update", "b.Update", "a.LateUpdate", "b.LateUpdate"));
}

// The quit is requested during the third Update, and Run returns the number of frames it ran, with
// the quit callback as the last entry.
TEST_F(LifecycleTest, RunLoopStopsOnQuitRequestAndSendsQuit) {
    core::Ref<Recorder> recorder = MakeRecorded("a", "a");
    int updates = 0;
    recorder->hooks["Update"] = [&] {
        if (++updates == 3) FrameLoop::RequestQuit();
    };
    Time::SetTargetFrameRate(50);
    EXPECT_EQ(FrameLoop::Run(), 3);
    EXPECT_EQ(TakeJournal().back(), "a.Quit");
    // At 50 frames a second a frame takes 0.02 s. Three frames need two waits between them, which
    // makes 0.04 s.
    EXPECT_NEAR(Time::RealtimeSinceStartup(), 0.04, 1e-6);  // paced on the manual clock

    // The reset clears the quit request, so the next Run is ended by its frame limit. The counter
    // is already 3, so the hook could not ask to quit a second time.
    FrameLoop::Reset(clock);
    EXPECT_FALSE(FrameLoop::QuitRequested());
    EXPECT_EQ(FrameLoop::Run(4), 4);
}

}  // namespace
}  // namespace tarvix::engine::test
