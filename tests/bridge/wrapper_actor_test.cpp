// The wrapper pattern on the field actors: out results, overloads by count and by type, virtual
// members through the base's entry, enumeration and handle arguments, self and object checks.
#include <gtest/gtest.h>

#include "bridge/marshal/LuaOut.hpp"
#include "platform/core/List.hpp"
#include "platform/core/Rect.hpp"
#include "platform/engine/GameObject.hpp"
#include "types_fixture.hpp"

namespace tarvix::bridge::testing {
namespace {

// Puts three actors on one game object and publishes each as a script global. The Refs kept here
// point at the same instances the scripts call, so a test can set a field in C++, run a script
// against it, and then check the C++ side for the effect.
class WrapperActorTest : public TypesFixture {
protected:
    void SetUp() override {
        TypesFixture::SetUp();
        scene = core::MakeRef<engine::GameObject>("field");
        actor = scene->AddComponent<FieldActor>();
        hero = scene->AddComponent<HeroActor>();
        monster = scene->AddComponent<MonsterActor>();
        setGlobal("actor", actor.get());
        setGlobal("hero", hero.get());
        setGlobal("monster", monster.get());
        // The marker a script passes in an out position. Its Ref is a temporary that ends with
        // this statement, so tests reach the marker only through the global.
        setGlobal("out", core::MakeRef<LuaOut>().get());
    }

    core::Ref<engine::GameObject> scene;
    core::Ref<FieldActor> actor;
    core::Ref<HeroActor> hero;
    core::Ref<MonsterActor> monster;
};

// The script passes nothing for the out parameters; they come back as extra results. The count is
// 2 because the method itself returns nothing, leaving just the found flag and the distance.
TEST_F(WrapperActorTest, OutParametersComeBackAfterTheResult) {
    actor->monsterDistance = 2.5f;
    expectCases({
        {"return select('#', actor:FindFieldMonster())", "2"},
        {"local found, distance = actor:FindFieldMonster() return tostring(found) .. ' ' .. distance",
         "true 2.5"},
    });
    // A negative distance stands for no monster: the flag turns false and the distance comes back
    // as 0, not as the stored -1.
    actor->monsterDistance = -1;
    EXPECT_EQ(
        run("local found, distance = actor:FindFieldMonster() return tostring(found) .. ' ' .. distance"),
        "false 0");
}

// One argument selects the vector form and three select the number form, while two fit neither.
// Since only one form takes three, a wrong type there is reported by the argument read instead of
// by overload choice. Self is arg 1 in these messages, so the leading 'a' is arg 2.
TEST_F(WrapperActorTest, OverloadsOfDistinctCountsAreChosenByCount) {
    expectCases({
        {"actor:SetFieldDestination(Engine.Vector3(1, 2, 3)) return tostring(actor:GetFieldDestination().z)",
         "3"},
        {"actor:SetFieldDestination(4, 5, 6) return tostring(actor:GetFieldDestination().x)", "4"},
        {"actor:SetFieldDestination(4, 5)",
         "error: No matched override function SetFieldDestination to call"},
        {"actor:SetFieldDestination('a', 5, 6)", "error: arg 2 expect number, got string"},
    });
}

// Both forms take one argument, so the count cannot decide and the type must. A string fits
// neither form, hence the overload error and not a message about one argument.
TEST_F(WrapperActorTest, OverloadsOfOneCountAreChosenByType) {
    expectCases({
        {"return actor:Describe(true)", "boolean"},
        {"return actor:Describe(5)", "integer"},  // a number never fits the boolean form
        {"return actor:Describe('x')", "error: No matched override function Describe to call"},
    });
}

TEST_F(WrapperActorTest, OutPositionsTakeTheMarkerOrNilButNotANumber) {
    // The length of (3, 4, 0) is 5, which is the distance the object form reports below. That form
    // also hands back the very script object passed in, as rawequal shows. Nil is accepted in the
    // out position but not in the first one, where it fits neither overload.
    hero->destination = {3, 4, 0};
    expectCases({
        {"local near, d = actor:Nearer(hero, out) return tostring(rawequal(near, hero)) .. ' ' .. d",
         "true 5"},
        {"local near, d = actor:Nearer(hero, nil) return tostring(rawequal(near, hero)) .. ' ' .. d",
         "true 5"},
        {"local near, d = actor:Nearer(Engine.Vector3(0, 0, 20), out) return tostring(near) .. ' ' .. d",
         "false 20"},
        {"actor:Nearer(hero, 5)", "error: No matched override function Nearer to call"},
        {"actor:Nearer(nil, out)", "error: No matched override function Nearer to call"},
    });
}

// The number form adds 10 and caps at 100: 95 gives 100 with overflow 5, and 50 gives 60 with
// overflow 0. Its by-reference health returns as a result of its own, making three in all. The
// object form changes the actor it is given and so returns only two.
TEST_F(WrapperActorTest, ByReferenceValuesArePassedAndComeBackWithTheOuts) {
    hero->health = 60;
    expectCases({
        // the result, then the by-reference health, then the out overflow
        {"local full, health, overflow = actor:Heal(95, out) "
         "return tostring(full) .. ' ' .. health .. ' ' .. overflow",
         "true 100 5"},
        {"local full, health, overflow = actor:Heal(50, nil) "
         "return tostring(full) .. ' ' .. health .. ' ' .. overflow",
         "false 60 0"},
        {"return select('#', actor:Heal(50, out))", "3"},
        {"local full, overflow = actor:Heal(hero, out) return tostring(full) .. ' ' .. overflow", "false 0"},
        {"actor:Heal('95', out)", "error: No matched override function Heal to call"},
        {"actor:Heal(95, 5)", "error: No matched override function Heal to call"},
        {"actor:Heal(out)", "error: No matched override function Heal to call"},
    });
    // Only the one call that was passed hero changes its health, from 60 to 70; the number calls
    // work on values of their own.
    EXPECT_EQ(hero->health, 70);
}

// Every trailing argument is checked, and positions count self as 1, so in Tag('a', 1, 'x') the
// string is arg 4. CountHeroes accepts nil and plain actors without counting them, which leaves
// the two hero entries. A string argument must really be a string: the number 12 is refused, not
// converted.
TEST_F(WrapperActorTest, TrailingParameterListsTakeTheRemainingArguments) {
    expectCases({
        {"return actor:Tag('a')", "a"},
        {"return actor:Tag('a', 1)", "a:1"},
        {"return actor:Tag('a', 1, 2, 3)", "a:1:2:3"},
        {"return actor:Tag('a', 1, 'x')", "error: arg 4 expect number, got string"},
        {"return actor:CountHeroes()", "0"},
        {"return actor:CountHeroes(hero, actor, nil, hero)", "2"},
        {"return actor:CountHeroes(hero, Engine.Vector3(1, 2, 3))", "error: arg 3 is not type of FieldActor"},
        {"return actor:CountUnits('a\xE2\x82\xAC')", "2"},  // one unit each for 'a' and the euro sign
        {"return actor:CountUnits(12)", "error: arg 2 expect string, got number"},
    });
}

TEST_F(WrapperActorTest, VirtualMembersAnswerWithTheOverride) {
    // Equal speeds mean that the differing answers, 6 and 1.5, can come only from the overrides.
    // The entry fetched from actor still gives 6 for hero, because the call dispatches on the
    // instance and not on where the entry was found.
    hero->speed = 3;
    monster->speed = 3;
    expectCases({
        {"return hero:CheckFiledSpeed()", "6"},
        {"local baseEntry = actor.CheckFiledSpeed return baseEntry(hero)", "6"},
        {"return monster:CheckFiledSpeed()", "1.5"},
        {"return monster:IsHero()", "false"},  // the actor's entry
        {"return monster:IsMonster()", "true"},
    });
}

TEST_F(WrapperActorTest, EnumerationsAndHandlesCrossAsArguments) {
    expectCases({
        {"actor:SyncState(ActorState.Atk) return actor.State", "4"},
        {"actor:SetCallBack(function() end)", "nil"},
    });
    // Has to be checked before the next script runs, since passing nil clears this same member.
    EXPECT_TRUE(actor->callback);
    EXPECT_EQ(run("actor:SetCallBack(nil)"), "nil");
    EXPECT_FALSE(actor->callback);
    EXPECT_EQ(actor->GetState(), ActorState::Atk);
}

TEST_F(WrapperActorTest, DelegateParametersStandForScriptFunctions) {
    EXPECT_EQ(run("function arrive(id) arrived = id end actor:SetArriveCallBack(arrive)"), "nil");
    // Asserted rather than expected, because the next line calls through the delegate.
    ASSERT_TRUE(actor->onArrive);
    actor->onArrive->Invoke(17);
    EXPECT_EQ(run("return arrived"), "17");
    expectCases({
        {"actor:SetArriveCallBack(nil) return 'cleared'", "cleared"},
        {"actor:SetArriveCallBack(5)", "error: expect valid Delegate"},
    });
    // The nil case cleared the member, and the rejected 5 after it left it empty.
    EXPECT_FALSE(actor->onArrive);
    // While the actor holds its delegate, the function serves no other delegate type.
    auto list = core::MakeRef<core::List<int32_t>>(std::initializer_list<int32_t>{1});
    setGlobal("list", list.get());
    // The same function value goes to both calls. By the time Exists asks for its predicate type,
    // the function is already tied to the arrival delegate, so the cast fails even though the
    // function could answer as a predicate.
    expectCases(
        {{"function either(v) return true end actor:SetArriveCallBack(either) return list:Exists(either)",
          "error: Unable to cast object of type"}});
}

// Calling with a dot passes self explicitly. Nil and a plain number are both reported as null,
// while a real object of the wrong class gives a cast error. That holds within the actor family
// too: hero is no MonsterActor.
TEST_F(WrapperActorTest, SelfMustBeALiveInstanceOfTheClass) {
    auto rect = core::Box(core::Rect{1, 2, 3, 4});
    setGlobal("rect", rect.get());
    expectCases({
        {"return actor.CheckFiledSpeed(nil)", "error: expect self, but get null"},
        {"return actor.CheckFiledSpeed(5)", "error: expect self, but get null"},
        {"return monster.IsMonster(hero)", "error: Unable to cast object of type"},
        {"return actor.CheckFiledSpeed(rect)", "error: Unable to cast object of type"},
    });
    // The fixture's Ref still holds the object, so what the wrapper detects is its destroyed
    // state, which it reports as null.
    engine::EngineObject::DestroyImmediate(monster.get());
    expectCases({{"return monster:IsMonster()", "error: arg 1 expect self, but get null"}});
}

// A destroyed actor differs from a nil argument: it still selects the object overload by its type
// and then fails when the argument is read, so the error names arg 2 instead of reporting no
// match.
TEST_F(WrapperActorTest, RequiredObjectArgumentsMustBeAlive) {
    auto gone = scene->AddComponent<FieldActor>();
    setGlobal("gone", gone.get());
    engine::EngineObject::DestroyImmediate(gone.get());
    expectCases({{"return actor:Nearer(gone, out)", "error: arg 2 expect FieldActor, got null"}});
}

// Covers no result, one result, and a result plus an out value. A stray value left behind by a
// wrapper would raise the count.
TEST_F(WrapperActorTest, EveryAnswerLeavesExactlyItsResults) {
    expectCases({
        {"return select('#', actor:SyncState(1))", "0"},
        {"return select('#', actor:GetObjId())", "1"},
        {"return select('#', actor:Nearer(hero, out))", "2"},
    });
}

}  // namespace
}  // namespace tarvix::bridge::testing
