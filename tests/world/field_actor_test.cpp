// The field actors' steps: wander corridor, target search and gap, speed caps, cooldown and the
// failures without a scene or a setting.
#include <cmath>

#include "field_fixture.hpp"
#include "platform/engine/EngineLog.hpp"
#include "platform/engine/Time.hpp"

namespace tarvix::world {
namespace {

using testing::FieldFixture;

// Puts heroes and monsters into a field scene and checks how their ticks choose destinations,
// targets and attacks. A test places actors by x and z, steps frames or calls one stage directly,
// then compares fields and events. An event is the actor's name and a code: 1 for setting out, 2
// for an attack, 4 for a chosen target, followed by that target's id. Settings come from level
// rows that an actor takes in when it is made, so a row has to be changed before that. Loops
// destroy their actors after each case, since those left behind would stay in the scene's lists
// and be found by the next search.
class FieldActorTest : public FieldFixture {
protected:
    void SetUp() override {
        FieldFixture::SetUp();
        scene = makeScene();
        scene->SetCallBack(nullptr);  // only the actors report here
    }
    // The id becomes part of the name, which gives events such as "hero1 4 10". The default ids of
    // the two sides differ, so a plain pair does not clash.
    core::Ref<HeroActorEx> hero(float x, float z, float attackDistance = 4, int32_t id = 1) {
        return makeActor<HeroActorEx>(*scene, "hero" + std::to_string(id), x, z, attackDistance, id);
    }
    core::Ref<MonsterActorEx> monster(float x, float z, float attackDistance = 4, int32_t id = 10) {
        return makeActor<MonsterActorEx>(*scene, "monster" + std::to_string(id), x, z, attackDistance, id);
    }

    core::Ref<FieldLogicSceneEx> scene;
};

TEST_F(FieldActorTest, AWanderStepOutsideTheCorridorLandsExactlyOnItsEdge) {
    struct Case {
        float x;
        float expected;
    };
    // From x 10 or -10 a step has to be cut back to 3 or -3 exactly, while its forward part still
    // lands 4 to 6 ahead of z 0.
    for (const Case& c : {Case{10, 3}, Case{-10, -3}}) {
        SCOPED_TRACE(c.x);
        auto walker = hero(c.x, 0);
        step(1.0 / 60);  // first frame: the agent is enabled
        // The argument forces a new step at once, without waiting for the path timer.
        walker->CheckFieldPath(true);
        EXPECT_EQ(walker->mFieldDestination.x, c.expected);
        EXPECT_GE(walker->mFieldDestination.z, 4);
        EXPECT_LE(walker->mFieldDestination.z, 6);
        EXPECT_EQ(walker->mAgent->Destination().x, c.expected) << "handed to the agent on the region";
        engine::EngineObject::DestroyImmediate(walker->GetGameObject());
    }
}

TEST_F(FieldActorTest, TheTargetIsTheFirstUnchosenKeyWithinTheBandElseTheBest) {
    // Monsters at z 0, 1 and 5, all behind the hero at z 10; the keys are their z less the attack
    // distance: 0, 1 and 5 with distance 0 (best 0, 5 outside the band of 2.5).
    struct Case {
        std::vector<int32_t> marked;  // ids already chosen by somebody
        float attackDistance;
        int32_t expected;
    };
    // Unmarked, 11 wins although 10 has the best key, since its key of 1 is within 2.5 of the
    // best. Once 11 is marked the choice falls to 10, and with both marked the best is taken again
    // even though it is already chosen; 15 is too far off throughout. Attack distance 3 shifts the
    // keys to -3, -2 and 2, which keeps the gaps and so the choice.
    for (const Case& c : {Case{{}, 0, 11}, Case{{11}, 0, 10}, Case{{10, 11}, 0, 10},
                          Case{{10, 11, 15}, 0, 10}, Case{{}, 3, 11}}) {
        SCOPED_TRACE(::testing::Message() << c.expected << " at distance " << c.attackDistance);
        auto searcher = hero(0, 10, c.attackDistance, 1);
        std::vector<core::Ref<MonsterActorEx>> monsters{monster(0, 0, 4, 10), monster(0, 1, 4, 11),
                                                        monster(0, 5, 4, 15)};
        for (auto& m : monsters)
            if (std::find(c.marked.begin(), c.marked.end(), m->mObjId) != c.marked.end()) m->SetFieldSelect();
        // Drops what was reported while the monsters were made and marked, leaving only the choice
        // itself.
        events();
        ActorEx* chosen = searcher->GetFieldMonster();
        ASSERT_NE(chosen, nullptr);
        EXPECT_EQ(chosen->mObjId, c.expected);
        EXPECT_TRUE(chosen->IsFieldSelect());
        EXPECT_EQ(searcher->min_attack_distance, 0 - c.attackDistance)
            << "the best key: z less the attack distance";
        EXPECT_EQ(events(), "hero1 4 " + std::to_string(c.expected));
        for (auto& m : monsters) engine::EngineObject::DestroyImmediate(m->GetGameObject());
        engine::EngineObject::DestroyImmediate(searcher->GetGameObject());
    }
}

TEST_F(FieldActorTest, AHeroNearItsPathEndPicksTheNextWanderStepOnItsNextTick) {
    auto walker = hero(0, 0);
    step(1.0 / 60);
    struct Case {
        float remaining;
        bool repaths;
    };
    // The limit of 2 is inclusive: a walker with exactly 2 left already picks a new step.
    for (const Case& c : {Case{1.5f, true}, Case{2, true}, Case{2.5f, false}}) {
        SCOPED_TRACE(c.remaining);
        walker->GetTransform()->SetPosition({0, 0, 0});
        walker->SetFieldDestination(0, 0, c.remaining);
        // With the timer started now and set to 100 s, only the short remaining distance can bring
        // about a new path.
        walker->mCheckFieldPathTime = engine::Time::UnscaledTime();
        walker->mCheckFieldPathSpaceTime = 100;
        step(0.05);
        EXPECT_EQ(walker->mFieldDestination != core::Vector3(0, 0, c.remaining), c.repaths);
    }
}

TEST_F(FieldActorTest, TheGapSearchAnswersItsTwoOutValuesToScripts) {
    hero(0, 10, 4, 1)->SetCallBack(nullptr);
    monster(0, 17, 4, 10);
    // The two out values come back to the script as two results. The gap is squared: 17 - 10 = 7
    // gives 49.
    expectCases({
        {"local found, gap = monster10:FindFieldMonster() return tostring(found) .. ' ' .. gap", "true 49"},
        {"return monster10:GetFieldMonster():GetObjId()", "1"},
        {"return monster10.checkDistance", "225"},
    });
}

TEST_F(FieldActorTest, AMonsterAdvancesOrChoosesBySquaredGapAgainstItsAttackDistance) {
    // The hero 7 ahead along -z: a squared gap of 49 against 40 * 1.2 = 48 and 30 * 2 = 60.
    struct Case {
        float attackDistance;
        bool advances;
    };
    // The factor depends on the attack distance. With 1.2 for both, 30 would give 36 and the
    // monster would advance; with 2 for both, 40 would give 80 and it would choose. The distance
    // itself goes in unsquared against the squared gap.
    for (const Case& c : {Case{40, true}, Case{30, false}}) {
        SCOPED_TRACE(c.attackDistance);
        auto target = hero(0, 10, 4, 1);
        // Silences the hero, so that the events compared below are the monster's alone.
        target->SetCallBack(nullptr);
        auto seeker = monster(0, 17, c.attackDistance, 10);
        bool found = false;
        double gap = 0;
        seeker->FindFieldMonster(found, gap);
        EXPECT_TRUE(found);
        EXPECT_EQ(gap, 49);
        // The direct search above may not leave events behind that would mix with those of the
        // tick.
        events();
        step(1.0 / 60);  // the monster's first tick checks for targets
        EXPECT_TRUE(seeker->mIsMoveAttack);
        if (c.advances) {
            EXPECT_EQ(seeker->mFieldMonsterTarget, nullptr);
            // 50 units towards -z from the monster's z of 17, well past the hero at 10.
            EXPECT_EQ(seeker->mFieldDestination, core::Vector3(0, 0, -33));
            EXPECT_EQ(events(), "monster10 1");
        } else {
            EXPECT_EQ(seeker->mFieldMonsterTarget.get(), target.get());
            EXPECT_EQ(events(), "monster10 4 1, monster10 1") << "chosen, then sets out towards it";
        }
        engine::EngineObject::DestroyImmediate(target->GetGameObject());
        engine::EngineObject::DestroyImmediate(seeker->GetGameObject());
    }
}

TEST_F(FieldActorTest, TheAheadSpeedStaysHalfAUnitBelowTheCameraSpeed) {
    struct Case {
        const char* ahead;
        float expected;
    };
    testing::setLevelGlobalRow("cameraMoveSpeed", 6);
    // A speed of 6 or more is brought down to 6 - 0.5 = 5.5. One below the camera speed is taken
    // as it stands, so 5.8 stays 5.8 although it is above 5.5. The number after the underscore
    // ends up in y.
    for (const Case& c : {Case{"6_1", 5.5f}, Case{"7_1", 5.5f}, Case{"5.8_1", 5.8f}, Case{"5_1", 5.0f}}) {
        SCOPED_TRACE(c.ahead);
        testing::setLevelGlobalRow("heroMoveTopMostSpeed", 0, c.ahead);
        auto runner = hero(0, 0);
        EXPECT_FLOAT_EQ(runner->mHeroMoveTopMostSpeed.x, c.expected);
        EXPECT_FLOAT_EQ(runner->mHeroMoveTopMostSpeed.y, 1);
        engine::EngineObject::DestroyImmediate(runner->GetGameObject());
    }
}

TEST_F(FieldActorTest, TheCooldownLosesTheFrameTimeOnEveryOtherFrameAtSixtyFrames) {
    // The tick runs every 0.033333 s of game time, and takes off the last frame's 1/60 s, not the
    // interval: half a second of cooldown lasts about twice as long as it says.
    auto attacker = hero(0, 0, 4);
    auto target = monster(0, 1);  // e = 1 <= 4: in range
    target->SetCallBack(nullptr);
    step(1.0 / 60);
    // Set by hand to skip the search, so the attack starts on a known target.
    attacker->mFieldMonsterTarget = target;
    attacker->PlayFieldAttack();
    attacker->SyncAttackCD(0.5f);
    // Whatever the attack's start reported is dropped; the empty check at the end then speaks for
    // the cooldown alone.
    events();
    float before = attacker->mAttackCD;
    int ticks = 0;
    for (int frame = 0; frame < 20; ++frame) {
        step(1.0 / 60);
        // A changed cooldown is the sign that a tick ran in this frame. The interval of 0.033333 s
        // is just under two frames of 1/60 s, so the second frame is enough and no third is
        // needed.
        if (attacker->mAttackCD != before) {
            ++ticks;
            EXPECT_NEAR(before - attacker->mAttackCD, 1.0f / 60, 1e-4) << "frame " << frame;
            before = attacker->mAttackCD;
        }
    }
    EXPECT_EQ(ticks, 10) << "one tick every other frame";
    // Ten ticks of 1/60 s take off about 0.167, leaving 0.333 after 20 frames, where real time
    // would have left 0.167.
    EXPECT_NEAR(attacker->mAttackCD, 0.5f - 10.0f / 60, 1e-3);
    EXPECT_TRUE(attacker->mIsAttack);
    EXPECT_EQ(events(), "") << "no attack event while the cooldown runs";
}

TEST_F(FieldActorTest, AnAttackRepeatsEveryTickUntilTheScriptsSetACooldown) {
    auto attacker = hero(0, 0, 4);
    auto target = monster(0, 1);
    target->SetCallBack(nullptr);
    step(1.0 / 60);
    EXPECT_EQ(events(), "hero1 1, hero1 4 10, hero1 2")
        << "wander, chosen, then attack at once: 1 is within the attack distance 4 compared squared";
    step(1.0 / 30);
    EXPECT_EQ(events(), "");  // the target check waits 0.099999 s
    // Together with the 1/30 s before, this makes 0.1 s since the first check, just over the wait
    // of 0.099999 s, so the attack repeats.
    step(1.0 / 15);
    EXPECT_EQ(events(), "hero1 2");
    attacker->SyncAttackCD(1);
    // Long enough for another target check, but the cooldown of 1 s still has most of its time to
    // run.
    step(0.1);
    EXPECT_EQ(events(), "");
}

TEST_F(FieldActorTest, StoppingAnAttackThatWasNotApproachingSendsNothingAndKeepsMoving) {
    auto walker = hero(0, 0);
    step(1.0 / 60);
    walker->SetFieldDestination(0, 0, 10);
    // Only the attack flag is set here, not the approach flag, so there is no approach to break
    // off and the path stays as it is.
    walker->mIsAttack = true;
    events();
    walker->StopFieldAttack();
    EXPECT_EQ(events(), "");
    EXPECT_EQ(walker->mFieldDestination, core::Vector3(0, 0, 10));
    EXPECT_TRUE(walker->mAgent->HasPath());
    // With both flags set, the same call takes the other way: it ends the approach and chooses a
    // new destination.
    walker->mIsAttack = walker->mIsMoveAttack = true;
    walker->StopFieldAttack();
    EXPECT_TRUE(walker->mAgent->IsStopped()) << "an approach that ends stops the agent";
    EXPECT_NE(walker->mFieldDestination, core::Vector3(0, 0, 10)) << "and picks a wander step at once";
    EXPECT_EQ(events(), "hero1 1, hero1 1") << "set out again, then the forced wander step";
}

TEST_F(FieldActorTest, AZeroDestinationCountsAsNone) {
    auto walker = hero(0, 0);
    step(1.0 / 60);
    // Cleared first, so that a stop seen afterwards can only come from StopFieldMove.
    walker->mAgent->SetIsStopped(false);
    // One millionth of a unit is not exactly zero, yet it is treated as having no destination, and
    // the stop does nothing.
    walker->SetFieldDestination(0, 0, 1e-6f);
    walker->StopFieldMove();
    EXPECT_FALSE(walker->mAgent->IsStopped()) << "a destination within the point tolerance of zero is none";
    walker->SetFieldDestination(0, 0, 1);
    walker->StopFieldMove();
    EXPECT_TRUE(walker->mAgent->IsStopped());
}

TEST_F(FieldActorTest, InitAndExplorationWithoutASceneFailFromScripts) {
    auto object = core::MakeRef<engine::GameObject>("loner");
    global("loner", object->AddComponent<HeroActorEx>());
    // The cases run in order on one actor. The failed Init leaves the id at -1 and exploration
    // off, so the arguments were not half applied. After an Init with a scene the same actor can
    // explore and appears once in the hero list.
    expectCases({
        {"loner:SyncExplore(true) return 'no error'", "error: ActorEx.SyncExplore needs a field scene"},
        {"loner:Init(3, nil, 4) return 'no error'", "error: ActorEx.Init needs a field scene"},
        {"return loner:GetObjId()", "-1"},
        {"return loner:IsExplore()", "false"},
        {"loner:Init(3, scene, 4) loner:SyncExplore(true) return loner:GetObjId()", "3"},
        {"return scene:GetHeroList().Count", "1"},
        {"return scene:GetHeroList()[0] == loner", "true"},
    });
}

TEST_F(FieldActorTest, AMissingOrMalformedKeyIsLoggedOnceAndReadsAsZero) {
    dropRow("heroMoveLeftDistance");
    // The first value of each pair is readable, but a pair with one bad half reads as (0, 0) as a
    // whole.
    testing::setLevelGlobalRow("heroMoveUpdateDistance", 0, "4_");
    testing::setLevelGlobalRow("heroMoveUpdatePathTime", 0, "2_x");
    auto first = hero(0, 0, 4, 1);
    // The second hero meets the same three bad rows. The exact list of three errors below shows
    // that it logs none of them again.
    auto second = hero(0, 0, 4, 2);
    EXPECT_EQ(second->mHeroMoveLeftDistance, 0);
    EXPECT_EQ(second->mHeroMoveUpdateDistance, core::Vector2(0, 0));
    EXPECT_EQ(second->mHeroMoveUpdatePathTime, core::Vector2(0, 0));
    // A sound row next to the bad ones keeps its value.
    EXPECT_EQ(second->mHeroMoveRightDistance, 3);
    EXPECT_THAT(
        logged(engine::LogType::Error),
        ::testing::ElementsAre(::testing::HasSubstr("\"heroMoveLeftDistance\" is missing"),
                               ::testing::HasSubstr("\"heroMoveUpdateDistance\" is not two numbers"),
                               ::testing::HasSubstr("\"heroMoveUpdatePathTime\" is not two numbers")));
}

TEST_F(FieldActorTest, AnActorKeepsToItsSideOfTheSceneLists) {
    auto h = hero(0, 0);
    auto m = monster(0, 20);
    EXPECT_EQ(scene->mHeroActorList->Count(), 1);
    EXPECT_EQ(scene->mMonsterActorList->Count(), 1);
    EXPECT_EQ(m->mAgent->AvoidancePriority(), 90);
    EXPECT_EQ(h->mAgent->AvoidancePriority(), 50);
    // Leaving exploration takes the monster out of its list and switches its agent off in the same
    // call.
    m->SyncExplore(false);
    EXPECT_EQ(scene->mMonsterActorList->Count(), 0);
    EXPECT_FALSE(m->mAgent->Enabled());
    m->SyncExplore(true);
    EXPECT_TRUE(m->bResetMoveSpeed);
    // Destroys the component and not its object. The reference in h stays valid, so the agent
    // field can still be read afterwards.
    engine::EngineObject::DestroyImmediate(h.get());
    EXPECT_EQ(scene->mHeroActorList->Count(), 0) << "destruction leaves the list";
    // The list is updated at once, but the agent is checked only after a frame has passed.
    step(1.0 / 60);
    EXPECT_FALSE(engine::EngineObject::IsAlive(h->mAgent.get()));
}

}  // namespace
}  // namespace tarvix::world
