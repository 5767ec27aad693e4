// The field scene's frame step: the wrap, the long-frame substitute, the halt distance, the hero
// priorities, the walking report and its lists.
#include "field_fixture.hpp"

namespace tarvix::world {
namespace {

using testing::FieldFixture;

// Steps a started scene frame by frame and checks where the camera root, the actors and the script
// log end up. The base SetUp has to come first, because makeScene hooks the scene to the script's
// `reporter` function, which is defined there. Actors come from bystander, so they hold their
// place and the distances in the tests stay exact. Reading events() also empties the log, so a
// test can call it once to drop old events and again to read the new ones.
class FieldSceneTest : public FieldFixture {
protected:
    void SetUp() override {
        FieldFixture::SetUp();
        scene = makeScene();
    }
    engine::Transform* cameraRoot() const { return scene->mCameraRootTransform.get(); }
    // An actor that stands still: exploring in the lists, but not ticking.
    template <class T>
    core::Ref<T> bystander(const std::string& name, float x, float z, int32_t id) {
        core::Ref<T> actor = makeActor<T>(*scene, name, x, z, 4, id);
        // Has to follow makeActor, which ends by switching exploring on through SyncExplore.
        actor->mIsExplore = false;
        return actor;
    }

    core::Ref<FieldLogicSceneEx> scene;
};

// The default strip is 240 long, so a wrap takes 240 off z: the root goes from 240.5 to 0.5, the
// hero from 230 to -10 and the monster from 300 to 60. The monster stays far more than 8 units
// from the point root, so no halt interferes.
TEST_F(FieldSceneTest, ReachingTheStripsEndWrapsTheCameraRootAndMovesTheActorsBackOnly) {
    auto hero = bystander<HeroActorEx>("h", 1, 230, 1);
    auto monster = bystander<MonsterActorEx>("m", -2, 300, 10);
    step(1.0 / 60);
    hero->mAgent->SetDestination({1, 0, 235});
    // Starts at 238, one half-second scroll of 2.5 short of 240.5, and overrides whatever the
    // short frame above scrolled. The y of 3 shows that the wrap leaves the height alone.
    cameraRoot()->SetPosition({0, 3, 240.5f - 5 * 0.5f});
    step(0.5);  // 5 units a second: z reaches 240.5
    EXPECT_FLOAT_EQ(cameraRoot()->Position().z, 0.5f);
    EXPECT_FLOAT_EQ(cameraRoot()->Position().y, 3);
    EXPECT_EQ(hero->GetTransform()->Position(), core::Vector3(1, 0, -10));
    EXPECT_EQ(monster->GetTransform()->Position(), core::Vector3(-2, 0, 60));
    EXPECT_EQ(hero->mAgent->Destination(), core::Vector3(1, 0, 235)) << "agents keep their destinations";
    step(0.5);
    EXPECT_FLOAT_EQ(cameraRoot()->Position().z, 3.0f) << "no second wrap";
}

TEST_F(FieldSceneTest, AFrameLongerThanASecondScrollsByTheSubstituteFrame) {
    struct Case {
        double frame;
        float expected;
    };
    // A frame of exactly 1 s still counts in full and scrolls 5 units. One of 3 s would scroll 15,
    // but is replaced by 0.033333 s and scrolls about 0.167.
    for (const Case& c : {Case{3, 5 * 0.033333f}, Case{1, 5 * 1.0f}, Case{0.5, 5 * 0.5f}}) {
        SCOPED_TRACE(c.frame);
        cameraRoot()->SetPosition({0, 0, 0});
        step(c.frame);
        EXPECT_NEAR(cameraRoot()->Position().z, c.expected, 1e-5);
    }
}

TEST_F(FieldSceneTest, ALiveMonsterHaltsTheScrollOnlyStrictlyInsideTheHaltDistance) {
    // Halt distance 8, squared 64; the point root at the origin.
    struct Case {
        float x, z;
        SceneObjStateEx state;
        bool halts;
    };
    // Both x and z count: 6.4² + 4.8² = 64 lies on the limit and does not halt, while 7.99² =
    // 63.84 does. The halt is decided before the scroll: 0.4 s moves the root 2 units, leaving the
    // monster at z 8 only 6 away, yet that case expects no halt.
    for (const Case& c :
         {Case{0, 8, SceneObjStateEx::Stand, false}, Case{0, 7.99f, SceneObjStateEx::Stand, true},
          Case{6.4f, 4.8f, SceneObjStateEx::Stand, false}, Case{0, 1, SceneObjStateEx::Dead, false}}) {
        SCOPED_TRACE(::testing::Message() << c.x << "," << c.z);
        auto monster = bystander<MonsterActorEx>("m", c.x, c.z, 10);
        monster->SyncState(static_cast<int32_t>(c.state));
        cameraRoot()->SetPosition({0, 0, 0});
        events();
        step(0.4);  // past the spawn interval
        EXPECT_EQ(scene->mbLasStopCameraMove, c.halts);
        EXPECT_EQ(cameraRoot()->Position().z == 0, c.halts);
        EXPECT_EQ(events(), c.halts ? "" : "scene 1") << "no spawn tick while halted";
        // Left alive, the monster at 7.99 would also halt the next case.
        engine::EngineObject::DestroyImmediate(monster->GetGameObject());
    }
}

TEST_F(FieldSceneTest, HeroesGetPrioritiesByTheirPlaceAlongTheStrip) {
    std::vector<core::Ref<HeroActorEx>> heroes;
    // Creation order differs from z order, so it cannot produce the expected result: z 1 gets 50,
    // z 3 gets 51 and z 5 gets 52.
    for (float z : {5.0f, 1.0f, 3.0f}) heroes.push_back(bystander<HeroActorEx>("h", 0, z, 1));
    step(0.1);
    std::vector<int32_t> priorities;
    for (const auto& hero : heroes) priorities.push_back(hero->mAgent->AvoidancePriority());
    EXPECT_EQ(priorities, (std::vector<int32_t>{52, 50, 51}));
}

TEST_F(FieldSceneTest, TheWalkingReportChangesOnlyWithItsValue) {
    events();
    // Presets the last value to true so that the empty list counts as a change; the second call
    // finds nothing new to report.
    scene->mIsCurHeroMoveAudio = true;
    scene->CheckMoveAudio();
    scene->CheckMoveAudio();
    EXPECT_EQ(events(), "scene 2 false") << "an empty hero list reports false once";
    auto walker = bystander<HeroActorEx>("h", 0, 0, 1);
    // Silences the actor, so its own state events cannot mix with the scene's report.
    walker->SetCallBack(nullptr);
    walker->SyncState(static_cast<int32_t>(SceneObjStateEx::Move));
    scene->CheckMoveAudio();
    // Must precede the stop, which in a current scene would add `scene 2 false`.
    scene->SyncIsCurScene(false);
    walker->SyncState(static_cast<int32_t>(SceneObjStateEx::Stand));
    scene->CheckMoveAudio();
    EXPECT_EQ(events(), "scene 2 true") << "nothing while the scene is not the current one";
}

TEST_F(FieldSceneTest, ListsAndActorsFromScripts) {
    auto root = core::MakeRef<engine::GameObject>("body");
    global("body", root);
    // The cases share one body and build on each other, so their order matters. Type 3 creates
    // nothing, adding the same hero twice lists it once, and destroying by transform removes hero
    // and monster together; repeating that on the bare body does no harm. The attack distance
    // reads 64 because the row's 8 is kept squared.
    expectCases({
        {"scene:CreateActor(3, body) return scene:GetActorList().Count", "0"},
        {"scene:CreateActor(1, body) scene:CreateActor(2, body) return scene:GetActorList().Count", "2"},
        {"return scene:GetActorList()[0]:IsHero() and scene:GetActorList()[1]:IsMonster()", "true"},
        {"local all = scene:GetActorList() scene:DelActor(all[0]) return all.Count .. ' ' .. "
         "scene:GetHeroList().Count",
         "2 0"},
        {"scene:AddActor(body:GetComponent('HeroActorEx')) scene:AddActor(body:GetComponent('HeroActorEx')) "
         "return scene:GetHeroList().Count",
         "1"},
        {"scene:DestoryActor(body.transform) return scene:GetHeroList().Count + scene:GetMonsterList().Count",
         "0"},
        {"return scene:GetCameraSpeed() .. ' ' .. scene.mCameraAttackDistance", "5 64"},
        {"local c = scene:GetFieldPathCenter() return c.x .. ' ' .. c.z", "0 0"},
        {"scene:DestoryActor(body.transform) return 'unchanged'", "unchanged"},
    });
}

}  // namespace
}  // namespace tarvix::world
