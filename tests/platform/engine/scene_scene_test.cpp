// Scene loads: persistent objects survive, the rest is destroyed, asynchronous loads report progress.
#include "platform/engine/Scene.hpp"

#include <gmock/gmock.h>

#include <stdexcept>

#include "platform/core/Exception.hpp"
#include "platform/engine/AsyncOperation.hpp"
#include "platform/engine/SceneManager.hpp"
#include "platform/engine/Transform.hpp"
#include "scene_fixture.hpp"

namespace tarvix::engine::test {
namespace {

using ::testing::ElementsAre;

class SceneLoadTest : public SceneTest {
protected:
    void SetUp() override {
        SceneTest::SetUp();
        // The builder runs on each load, and what it creates belongs to the scene being loaded.
        // The returned reference is dropped: the scene keeps the object alive.
        SceneManager::RegisterScene("Field", [] { MakeRecorded("field", "f"); });
        keeper = MakeRecorded("GameManager", "keep");
        EngineObject::DontDestroyOnLoad(keeper.get());
        keptChild = core::MakeRef<GameObject>("child of keeper");
        // Parenting to a persistent object moves the child into the persistent scene as well, so
        // it survives loads without a call of its own.
        keptChild->GetTransform()->SetParent(keeper->GetTransform());
        local = MakeRecorded("loading view", "local");
        // This uses up frame 1 and the pending Start calls, so the tests see only later messages
        // and their first own frame is frame 2.
        Step();
        TakeJournal();
    }

    core::Ref<Recorder> keeper;
    core::Ref<GameObject> keptChild;
    core::Ref<Recorder> local;
};

TEST_F(SceneLoadTest, LoadKeepsPersistentObjectsAndDestroysTheRest) {
    // Kept only to compare addresses; the old scene is not read through this pointer after the
    // load.
    Scene* before = &SceneManager::GetActiveScene();
    SceneManager::LoadScene("Field");
    // The old objects are gone before the builder runs. No frame has passed, so the new object is
    // awake but not yet started.
    EXPECT_THAT(TakeJournal(), ElementsAre("local.OnDisable", "local.OnDestroy", "f.Awake", "f.OnEnable"));
    EXPECT_TRUE(local->IsDestroyed());
    EXPECT_FALSE(keeper->IsDestroyed());
    EXPECT_FALSE(keptChild->IsDestroyed());
    EXPECT_EQ(keptChild->GetScene(), &SceneManager::GetPersistentScene());
    EXPECT_EQ(SceneManager::GetActiveScene().Name(), "Field");
    EXPECT_NE(&SceneManager::GetActiveScene(), before);
    EXPECT_NE(GameObject::Find("field"), nullptr);
    EXPECT_EQ(GameObject::Find("GameManager"), keeper->GetGameObject());
    EXPECT_EQ(GameObject::Find("loading view"), nullptr);

    SceneManager::LoadScene("Field");  // the same scene again replaces its objects
    EXPECT_THAT(TakeJournal(), ElementsAre("f.OnDisable", "f.OnDestroy", "f.Awake", "f.OnEnable"));
}

TEST_F(SceneLoadTest, UnknownSceneFailsAndUnloadsNothing) {
    // The immediate load reports an unknown name by throwing, the asynchronous one by returning
    // null. Either way the name is checked before anything is unloaded, so the unnamed first scene
    // stays active.
    EXPECT_THROW(SceneManager::LoadScene("Nowhere"), core::Exception);
    EXPECT_EQ(SceneManager::LoadSceneAsync("Nowhere"), nullptr);
    EXPECT_FALSE(local->IsDestroyed());
    EXPECT_EQ(SceneManager::GetActiveScene().Name(), "");
}

TEST_F(SceneLoadTest, AsyncLoadReportsProgressAndResumesWaitingRoutines) {
    core::Ref<AsyncOperation> load = SceneManager::LoadSceneAsync("Field");
    // Placed on the persistent keeper, because a routine on local would end when the load destroys
    // that object.
    core::Ref<Coroutine> waiting = keeper->StartCoroutine(core::MakeRef<ScriptedRoutine>(
        "wait", std::vector<ScriptedRoutine::Step>{[&] { return core::Var(load); }}));
    EXPECT_FLOAT_EQ(load->Progress(), 0.0f);
    EXPECT_FALSE(load->IsDone());
    TakeJournal();

    Step();
    // The load takes two frames. After the first it stands at one half and the old scene still
    // gets all its callbacks.
    EXPECT_FLOAT_EQ(load->Progress(), 0.5f);
    EXPECT_FALSE(local->IsDestroyed());
    EXPECT_THAT(TakeJournal(),
                ElementsAre("keep.Update", "local.Update", "keep.LateUpdate", "local.LateUpdate"));

    Step();
    EXPECT_TRUE(load->IsDone());
    EXPECT_FLOAT_EQ(load->Progress(), 1.0f);
    EXPECT_TRUE(local->IsDestroyed());
    // The swap happens at the start of the second frame, before any Update, so the new object gets
    // Start, Update and LateUpdate in this very frame. The waiting routine resumes in its routine
    // phase; it is frame 3 because the setup ran frame 1.
    EXPECT_THAT(TakeJournal(),
                ElementsAre("local.OnDisable", "local.OnDestroy", "f.Awake", "f.OnEnable", "f.Start",
                            "keep.Update", "f.Update", "wait#1@3", "keep.LateUpdate", "f.LateUpdate"));
    EXPECT_TRUE(waiting->IsFinished());
}

TEST_F(SceneLoadTest, OnlyRootObjectsCanBePersistent) {
    // Refused although the object is already in the persistent scene: having a parent is what
    // counts.
    EXPECT_THROW(EngineObject::DontDestroyOnLoad(keptChild.get()), core::Exception);
    core::Ref<GameObject> nested = core::MakeRef<GameObject>("nested");
    nested->GetTransform()->SetParent(local->GetTransform());
    EXPECT_THROW(EngineObject::DontDestroyOnLoad(nested.get()), core::Exception);
    // The whole hierarchy moves with its root, so nested becomes persistent here although the
    // direct call for it failed.
    EngineObject::DontDestroyOnLoad(local.get());  // through its component
    EXPECT_EQ(local->GetGameObject()->GetScene(), &SceneManager::GetPersistentScene());
    EXPECT_EQ(nested->GetScene(), &SceneManager::GetPersistentScene());
    SceneManager::LoadScene("Field");
    EXPECT_FALSE(nested->IsDestroyed());
}

// Adds a second scene to load, so that several can be open at once.
class AdditiveSceneTest : public SceneLoadTest {
protected:
    void SetUp() override {
        SceneLoadTest::SetUp();
        SceneManager::RegisterScene("Town", [] { MakeRecorded("town", "t"); });
    }
};

TEST_F(AdditiveSceneTest, AdditiveLoadsKeepTheOthersAndUnloadsTakeOneScene) {
    core::Ref<AsyncOperation> town = SceneManager::LoadSceneAsync("Town", LoadSceneMode::Additive);
    core::Ref<AsyncOperation> field = SceneManager::LoadSceneAsync("Field", LoadSceneMode::Additive);
    Step();
    Step();
    // Both loads run side by side and finish in the same two frames. Scenes are indexed in the
    // order they were requested, after the unnamed first scene at index 0.
    ASSERT_TRUE(town->IsDone() && field->IsDone());
    ASSERT_EQ(SceneManager::SceneCount(), 3);
    EXPECT_EQ(SceneManager::GetSceneAt(1)->Name(), "Town");
    EXPECT_EQ(SceneManager::GetSceneAt(2)->Name(), "Field");
    EXPECT_EQ(SceneManager::GetActiveScene().Name(), "");  // additive loads leave the active scene
    EXPECT_FALSE(local->IsDestroyed());
    // The reference keeps the scene object readable after the unload, when IsLoaded has to be
    // false.
    core::Ref<Scene> townScene = SceneManager::GetSceneByName("Town");
    ASSERT_TRUE(townScene->IsValid());
    EXPECT_EQ(GameObject::Find("town")->GetScene(), townScene.get());
    // A lookup by an unknown name gives an invalid scene and not null, so IsValid can be called on
    // the result.
    EXPECT_FALSE(SceneManager::GetSceneByName("Nowhere")->IsValid());

    core::Ref<AsyncOperation> unload = SceneManager::UnloadSceneAsync("Town");
    ASSERT_NE(unload, nullptr);
    EXPECT_EQ(SceneManager::UnloadSceneAsync("Nowhere"), nullptr);
    TakeJournal();
    // An unload needs one frame, where a load needs two.
    Step();
    EXPECT_TRUE(unload->IsDone());
    EXPECT_FALSE(townScene->IsLoaded());
    EXPECT_EQ(GameObject::Find("town"), nullptr);
    EXPECT_NE(GameObject::Find("field"), nullptr);
    EXPECT_EQ(SceneManager::SceneCount(), 2);

    // With Town gone the later scenes move down, so index 1 is now Field. New objects go into
    // whichever scene is active.
    SceneManager::SetActiveScene(*SceneManager::GetSceneAt(1));
    EXPECT_EQ(core::MakeRef<GameObject>("made now")->GetScene()->Name(), "Field");
    SceneManager::LoadScene("Town");  // single: every loaded scene goes
    EXPECT_EQ(SceneManager::SceneCount(), 1);
    EXPECT_EQ(GameObject::Find("field"), nullptr);
    // The last loaded scene cannot be unloaded; the refusal is a null operation and not an
    // exception.
    EXPECT_EQ(SceneManager::UnloadSceneAsync(SceneManager::GetActiveScene()), nullptr);  // the last one
}

TEST_F(SceneLoadTest, LoadFromACallbackWaitsForTheEndOfThatPhase) {
    local->hooks["Update"] = [this] {
        // Called inside a frame, the load is held until all Update calls are done. The swap then
        // comes before LateUpdate, so local gets none, and the new object waits for the next frame
        // to start.
        SceneManager::LoadScene("Field");
        // The caller and the objects after it in this phase still live.
        EXPECT_FALSE(local->IsDestroyed());
    };
    Step();
    EXPECT_THAT(TakeJournal(), ElementsAre("keep.Update", "local.Update", "local.OnDisable",
                                           "local.OnDestroy", "f.Awake", "f.OnEnable", "keep.LateUpdate"));
    EXPECT_TRUE(local->IsDestroyed());
    EXPECT_EQ(SceneManager::GetActiveScene().Name(), "Field");
}

// A routine that waits one frame, then cannot be read: the failure leaves the routine phase.
class UnreadableRoutine final : public core::IEnumerator {
public:
    bool MoveNext() override { return true; }
    core::Var Current() const override {
        // The first read, inside StartCoroutine, gives null and so waits one frame. The second
        // read happens in the routine phase and throws.
        if (m_reads++ > 0) throw std::runtime_error("unreadable");
        return {};
    }

private:
    // Mutable because Current is const but has to count its calls.
    mutable int m_reads = 0;
};

TEST_F(SceneLoadTest, AFrameThatFailsLeavesLaterLoadsImmediate) {
    local->StartCoroutine(core::MakeRef<UnreadableRoutine>());
    // Unlike the core::Exception thrown by a routine's step, this error does leave Step and cuts
    // the frame short. The loop must still know afterwards that no frame is running.
    EXPECT_THROW(Step(), std::runtime_error);
    TakeJournal();
    SceneManager::LoadScene("Field");  // outside a frame: at once, not held for a phase end
    EXPECT_TRUE(local->IsDestroyed());
    EXPECT_EQ(SceneManager::GetActiveScene().Name(), "Field");
}

}  // namespace
}  // namespace tarvix::engine::test
