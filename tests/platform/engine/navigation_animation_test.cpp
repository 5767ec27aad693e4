// The navigation agent over the walkable region, the legacy animation's clip states, copies and
// samples, and the smoothed frame time.
#include <gmock/gmock.h>

#include "platform/engine/Animation.hpp"
#include "platform/engine/FrameLoop.hpp"
#include "platform/engine/GameObject.hpp"
#include "platform/engine/NavAgent.hpp"
#include "platform/engine/Time.hpp"
#include "platform/engine/Transform.hpp"
#include "platform/engine/WalkableRegion.hpp"
#include "services_fixture.hpp"

namespace tarvix::engine::test {
namespace {

using core::Vector3;

// Puts one agent at the origin of a 20 x 20 walkable square. The acceleration is so high that the
// top speed of 2 is reached within the first step (1000 * 0.5 is far above it), so distances are
// simply speed times time unless a test lowers it.
class NavAgentTest : public ServicesTest {
protected:
    void SetUp() override {
        ServicesTest::SetUp();
        WalkableRegion::Add({-10, -10, 10, 10});
        walker = core::MakeRef<GameObject>("walker");
        agent = walker->AddComponent<NavAgent>();
        agent->SetSpeed(2);
        agent->SetAcceleration(1000);
        agent->SetAngularSpeed(720);
    }
    Vector3 at() const { return walker->GetTransform()->Position(); }

    core::Ref<GameObject> walker;
    core::Ref<NavAgent> agent;
};

// A 3-4-5 triangle: the target is 5 away along (0.6, 0.8). Half a second at speed 2 covers 1 unit,
// which gives x = 0.6, z = 0.8 and 4 left to go.
TEST_F(NavAgentTest, AnAgentWalksStraightAtItsSpeedAndStopsOnTheDestination) {
    walker->GetTransform()->SetPosition({0, 3, 0});
    ASSERT_TRUE(agent->SetDestination({3, 0, 4}));
    EXPECT_FLOAT_EQ(agent->RemainingDistance(), 5) << "planar: y does not count";
    Step(0.5);
    EXPECT_NEAR(at().x, 0.6f, 1e-3);
    EXPECT_NEAR(at().z, 0.8f, 1e-3);
    EXPECT_EQ(at().y, 3) << "height unchanged";
    EXPECT_NEAR(agent->RemainingDistance(), 4, 1e-3);
    EXPECT_NEAR(walker->GetTransform()->Forward().x, 0.6f, 1e-3) << "facing where it goes";
    // Four more steps would do; the extra two show that the agent neither overshoots nor moves on
    // after arriving.
    for (int i = 0; i < 6; ++i) Step(0.5);
    EXPECT_EQ(at(), Vector3(3, 3, 4));
    EXPECT_FALSE(agent->HasPath());
    EXPECT_EQ(agent->RemainingDistance(), 0);
}

// The speed is raised before the move. With acceleration 2 the first half second gives speed 1 and
// 0.5 of way, the second speed 2 and 1 more, and from then on the top speed adds 1 a step. Moving
// first would leave the agent at 0 after the first step.
TEST_F(NavAgentTest, AccelerationRampsTheSpeedUp) {
    agent->SetAcceleration(2);
    agent->SetDestination({0, 0, 9});
    Step(0.5);  // speed 1 after the step's acceleration
    EXPECT_NEAR(at().z, 0.5f, 1e-4);
    Step(0.5);  // speed 2, the top
    EXPECT_NEAR(at().z, 1.5f, 1e-4);
    Step(0.5);
    EXPECT_NEAR(at().z, 2.5f, 1e-4);
}

// Stopping only pauses: the path is kept. Disabling goes further, as the agent then counts as off
// the region and refuses destinations.
TEST_F(NavAgentTest, AStoppedOrDisabledAgentHoldsItsPlace) {
    agent->SetDestination({0, 0, 5});
    agent->SetIsStopped(true);
    Step(0.5);
    EXPECT_EQ(at(), Vector3(0, 0, 0));
    EXPECT_TRUE(agent->HasPath());
    agent->SetIsStopped(false);
    agent->SetEnabled(false);
    Step(0.5);
    EXPECT_EQ(at(), Vector3(0, 0, 0));
    EXPECT_FALSE(agent->IsOnRegion());
    EXPECT_FALSE(agent->SetDestination({1, 0, 1})) << "a disabled agent takes no destination";
    agent->SetEnabled(true);
    // Clears whatever path is left from before, so the agent has nowhere to go once it is enabled
    // again.
    agent->ResetPath();
    Step(0.5);
    EXPECT_EQ(at(), Vector3(0, 0, 0));
}

TEST_F(NavAgentTest, TheRegionDecidesWhereAnAgentStandsAndWhereItMayGo) {
    struct Case {
        Vector3 start;
        Vector3 target;
        bool accepted;
        Vector3 destination;
    };
    // The second target lies outside and is pulled to the nearest edge, x from 30 to 10, with y
    // and z kept. The third start is the very corner, which still belongs to the region. The last
    // start is 1 outside, so even a good target is refused.
    for (const Case& c :
         {Case{{0, 0, 0}, {4, 0, 4}, true, {4, 0, 4}}, Case{{0, 0, 0}, {30, 1, 4}, true, {10, 1, 4}},
          Case{{10, 0, 10}, {0, 0, 0}, true, {0, 0, 0}}, Case{{11, 0, 0}, {0, 0, 0}, false, {}}}) {
        SCOPED_TRACE(::testing::Message() << c.start.x << " to " << c.target.x);
        walker->GetTransform()->SetPosition(c.start);
        // The agent is shared by the cases, so a path left from the one before would make HasPath
        // true where a refusal is expected.
        agent->ResetPath();
        EXPECT_EQ(agent->IsOnRegion(), c.accepted);
        EXPECT_EQ(agent->SetDestination(c.target), c.accepted);
        EXPECT_EQ(agent->HasPath(), c.accepted);
        if (c.accepted) {
            EXPECT_EQ(agent->Destination(), c.destination);
        }
    }
    // With the areas gone the rule turns round: no areas means no limits, not that nothing is
    // walkable.
    FrameLoop::Reset(clock);
    EXPECT_TRUE(WalkableRegion::Areas().empty()) << "the engine's reset forgets the areas";
    auto far = core::MakeRef<GameObject>("far");
    far->GetTransform()->SetPosition({500, 0, 500});
    EXPECT_TRUE(far->AddComponent<NavAgent>()->IsOnRegion()) << "without areas the whole plane is walkable";
}

using AnimationStateTest = ServicesTest;

// Clip time advances by the frame time multiplied by the state's speed: 1 s at 0.5 gives 0.5. From
// 1.9, 0.1 s more gives 1.95, still inside the 2 s clip, and another 0.2 s gives 2.05, past its
// end, so playing stops.
TEST_F(AnimationStateTest, EachClipKeepsItsTimeAndSpeed) {
    auto object = core::MakeRef<GameObject>("actor");
    auto animation = object->AddComponent<Animation>();
    animation->AddClip(core::MakeRef<AnimationClip>("run", 2.0f), "run");
    animation->SetStateSpeed("run", 0.5f);
    ASSERT_TRUE(animation->Play("run"));
    Step(1);
    EXPECT_NEAR(animation->StateTime("run"), 0.5f, 1e-5);
    EXPECT_NEAR(animation->Time(), 0.5f, 1e-5);
    animation->SetStateTime("run", 1.9f);
    Step(0.1);
    EXPECT_TRUE(animation->IsPlaying("run"));
    Step(0.2);
    EXPECT_FALSE(animation->IsPlaying()) << "2 s of clip at half speed";
    // An unknown name does not throw; it reads as the defaults, speed 1 and time 0.
    EXPECT_EQ(animation->StateSpeed("missing"), 1);
    EXPECT_EQ(animation->StateTime("missing"), 0);
}

// Play without a name uses the default clip and lists it under the clip's own name. As that clip
// is a clone, the name it is found by ends in (Clone), while length and frame rate match the
// source.
TEST_F(AnimationStateTest, TheDefaultClipJoinsTheClipsWhenPlayedAndCopiesAreNamedClones) {
    auto object = core::MakeRef<GameObject>("item");
    auto animation = object->AddComponent<Animation>();
    auto clip = core::MakeRef<AnimationClip>("drop", 0.75f, 24);
    auto copy = EngineObject::Instantiate(*clip);
    auto* copied = dynamic_cast<AnimationClip*>(copy.get());
    ASSERT_NE(copied, nullptr);
    EXPECT_EQ(copied->Name(), "drop(Clone)");
    EXPECT_EQ(copied->Length(), 0.75f);
    EXPECT_EQ(copied->FrameRate(), 24);
    animation->SetClip(core::Ref<AnimationClip>(copied));
    ASSERT_TRUE(animation->Play());
    EXPECT_EQ(animation->GetClip("drop(Clone)"), copied);
    EXPECT_EQ(animation->PlayingName(), "drop(Clone)");
    // Sampling leaves its trace on the clip, which remembers the last object and time it was
    // given.
    clip->SampleAnimation(object.get(), 0.25f);
    EXPECT_EQ(clip->LastSampledObject().get(), object.get());
    EXPECT_EQ(clip->LastSampledTime(), 0.25f);
}

// Each frame adds a fifth of the gap to the new delta: 0.1 + (0.6 - 0.1) / 5 = 0.2. The third
// delta equals the smoothed value, so nothing changes. The first frame has no earlier value to
// blend with.
TEST_F(AnimationStateTest, TheSmoothedFrameTimeMovesAFifthOfTheWayEachFrame) {
    Step(0.1);
    EXPECT_NEAR(Time::SmoothDeltaTime(), 0.1f, 1e-6) << "the first frame takes its delta";
    Step(0.6);
    EXPECT_NEAR(Time::SmoothDeltaTime(), 0.2f, 1e-6);
    Step(0.2);
    EXPECT_NEAR(Time::SmoothDeltaTime(), 0.2f, 1e-6);
}

}  // namespace
}  // namespace tarvix::engine::test
