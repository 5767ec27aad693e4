// The dropped item: its flight's arrival and curve, its drop clip, and what a release refuses.
#include <cmath>

#include "field_fixture.hpp"
#include "platform/engine/Animation.hpp"
#include "world/drop/DropItemObjEx.hpp"

namespace tarvix::world {
namespace {

// Flies one dropped item to a collect root and checks what it reports on the way. The set-up
// registers both as the script globals item and collect, so a test can drive the item from scripts
// or call it directly. Init supplies the reporter and the duration, DoPlayAnimCallback starts the
// flight, and each step moves it on by a chosen frame time. The reports are "item 1" for a missing
// root, "item 2" for an arrival and "item 3" with a length for a started clip. events() gives the
// reports since its last call, so a bare call drops the old ones.
class DropItemTest : public testing::FieldFixture {
protected:
    void SetUp() override {
        FieldFixture::SetUp();
        itemObject = core::MakeRef<engine::GameObject>("drop");
        itemObject->GetTransform()->SetPosition({0, 0, 0});
        item = itemObject->AddComponent<DropItemObjEx>();
        collect = core::MakeRef<engine::GameObject>("collect");
        collect->GetTransform()->SetPosition({4, 2, 10});
        global("item", item);
        global("collect", collect);
    }
    // A failed script leaves only this helper, not the test that called it, so the test runs on
    // after a failing Init.
    void init(double duration) {
        ASSERT_TRUE(script("item:Init(reporter('item'), " + std::to_string(duration) + ")"));
    }

    core::Ref<engine::GameObject> itemObject, collect;
    core::Ref<DropItemObjEx> item;
};

TEST_F(DropItemTest, TheItemArrivesInTheFrameWhereElapsedReachesTheDurationOnce) {
    // Frames of 0.25 s: a 1 s flight arrives in its fifth frame; one of 0 or less in its first.
    struct Case {
        double duration;
        int arrivalFrame;
    };
    // The expected frames fit an elapsed time that is compared before the frame's 0.25 s is added:
    // with duration 0.5 the frames see 0, 0.25 and 0.5, so the third arrives. A duration of 0 or
    // -1 is already reached in the first.
    for (const Case& c : {Case{1, 5}, Case{0.5, 3}, Case{0, 1}, Case{-1, 1}}) {
        SCOPED_TRACE(c.duration);
        // One item serves all the cases, and the case before left it at the root.
        itemObject->GetTransform()->SetPosition({0, 0, 0});
        init(c.duration);
        ASSERT_TRUE(script("item:SetDropItemCollectRoot(collect) item:DoPlayAnimCallback()"));
        events();
        // Eight frames run past the latest arrival, the fifth, so that a second report would show.
        for (int frame = 1; frame <= 8; ++frame) {
            step(0.25);
            const core::Vector3 at = itemObject->GetTransform()->Position();
            // A duration of 0 must not end up as a division that puts NaN or infinity into the
            // position.
            ASSERT_TRUE(std::isfinite(at.x) && std::isfinite(at.y) && std::isfinite(at.z)) << frame;
            if (frame < c.arrivalFrame) {
                EXPECT_EQ(events(), "") << frame;
                EXPECT_TRUE(item->m_bIsBezierMove);
            } else if (frame == c.arrivalFrame) {
                EXPECT_EQ(events(), "item 2") << frame;
                EXPECT_EQ(at, core::Vector3(4, 2, 10));
            } else {
                EXPECT_EQ(events(), "") << "once per flight";
            }
        }
    }
}

TEST_F(DropItemTest, TheEndOfTheCurveFollowsTheRootAndAMissingRootIsReportedEveryFrame) {
    init(1);
    ASSERT_TRUE(script("item:SetDropItemCollectRoot(collect.transform) item:DoPlayAnimCallback()"));
    // The root moves in mid-flight. The four frames after it see 0.5, 0.75, 1 and 1.25 s, so the
    // third arrives, at the root's new place and not at the one it had when the flight began.
    step(0.5);
    collect->GetTransform()->SetPosition({-4, 0, 20});
    for (int frame = 0; frame < 4; ++frame) step(0.25);
    EXPECT_EQ(itemObject->GetTransform()->Position(), core::Vector3(-4, 0, 20));
    ASSERT_TRUE(script("item:DoPlayAnimCallback()"));
    // Drops the first flight's arrival, so only reports about the lost root remain to compare.
    events();
    engine::EngineObject::DestroyImmediate(collect.get());
    step(0.1);
    step(0.1);
    EXPECT_EQ(events(), "item 1, item 1");
    // Losing the root does not end the flight, which is why the report comes again in the next
    // frame.
    EXPECT_TRUE(item->m_bIsBezierMove);
}

TEST_F(DropItemTest, TheSidewaysBulgeTurnsAtOneUnitToTheRight) {
    struct Case {
        float dx;
        float low, high;
    };
    item->SetDropItemCollectRoot(collect.get());
    // The sideways offset is the root's signed x distance times the drawn side, plus a second
    // draw. That draw lies in -3 to -1 up to a distance of 1 and in 1 to 3 beyond it; -5 falls on
    // the low side because the sign counts, not the size.
    for (const Case& c : {Case{1, -3, -1}, Case{1.01f, 1, 3}, Case{-5, -3, -1}}) {
        for (int draw = 0; draw < 20; ++draw) {
            SCOPED_TRACE(::testing::Message() << c.dx << " draw " << draw);
            collect->GetTransform()->SetPosition({c.dx, 2, 10});
            // The flight draws its side first: the same seed tells which it took.
            engine::Random::InitState(draw);
            const float sign = engine::Random::Range(-1.0f, 1.0f) < 0 ? -1.0f : 1.0f;
            engine::Random::InitState(draw);
            item->DoPlayAnimCallback();
            const float r2 = item->m_v1.x - c.dx * sign;  // the start is at x 0
            EXPECT_GE(r2, c.low);
            EXPECT_LE(r2, c.high);
            // With the start at z 0 and the root at z 10, the control points lie 5 behind the
            // start and 5 ahead of it, whatever was drawn.
            EXPECT_FLOAT_EQ(item->m_v1.z, -5);
            EXPECT_FLOAT_EQ(item->m_v2.z, 5);
            // The height is the root's y of 2 times a draw from 3 to 5.1, so between 6 and 10.2.
            EXPECT_GE(item->m_v1.y, 2 * 3.0f);
            EXPECT_LE(item->m_v1.y, 2 * 5.1f);
        }
    }
}

TEST_F(DropItemTest, InitDuringAFlightChangesItsDurationAndDisablingCancelsIt) {
    init(10);
    item->SetDropItemCollectRoot(collect.get());
    item->DoPlayAnimCallback();
    step(0.5);
    // The 0.5 s already flown are kept and meet the new duration of 0.5, so the next frame
    // arrives. If Init restarted the time, that frame would see 0 and report nothing.
    init(0.5);
    events();
    step(0.25);
    EXPECT_EQ(events(), "item 2");
    item->DoPlayAnimCallback();
    // Switching the object on again does not resume the flight.
    itemObject->SetActive(false);
    itemObject->SetActive(true);
    EXPECT_FALSE(item->m_bIsBezierMove);
}

TEST_F(DropItemTest, AClipTheModelHasIsSampledAtZeroAndPlayed) {
    auto model = core::MakeRef<engine::GameObject>("model");
    auto animation = model->AddComponent<engine::Animation>();
    auto clip = core::MakeRef<engine::AnimationClip>("fall", 0.75f);
    animation->AddClip(clip, "fall");
    global("model", model);
    init(1);
    events();
    ASSERT_TRUE(script("item:PlayAnimation(model.transform, 'anim/drop', 'fall')"));
    // The number after the code is the clip's length, 0.75 s.
    EXPECT_EQ(events(), "item 3 0.75");
    EXPECT_TRUE(animation->IsPlaying("fall"));
    EXPECT_EQ(clip->LastSampledObject().get(), model.get());
    EXPECT_EQ(clip->LastSampledTime(), 0);
    EXPECT_EQ(item->m_oAnimation.get(), animation.get());
}

TEST_F(DropItemTest, AReleasedItemRefusesLoadsAndFlights) {
    auto model = core::MakeRef<engine::GameObject>("model");
    global("model", model);
    init(1);
    // Kept here because the item lets go of its helper on release, and the pool count below has to
    // recognise it.
    const core::Ref<resources::ResHelper> helper = item->m_resHelper;
    ASSERT_NE(helper, nullptr) << "taken at creation";
    ASSERT_TRUE(script(
        "item:Destroy() item:PlayAnimation(model, 'anim/drop', 'fall') item:SetDropItemCollectRoot(collect)"
        " item:DoPlayAnimCallback()"));
    EXPECT_EQ(model->GetComponent<engine::Animation>(), nullptr) << "no load started, no component added";
    EXPECT_FALSE(item->m_bIsBezierMove);
    EXPECT_EQ(item->m_resHelper, nullptr);
    EXPECT_TRUE(item->m_bIsDestroy);
    ASSERT_TRUE(script("item:Destroy()"));
    int handedOut = 0;  // the pool holds the helper once, not once per release
    // All 64 are held until the count is done; one returned early could be handed out again and be
    // counted twice.
    std::vector<core::Ref<resources::ResHelper>> taken;
    for (int i = 0; i < 64; ++i) {
        taken.push_back(resources::ResHelper::Get());
        handedOut += taken.back() == helper ? 1 : 0;
    }
    EXPECT_EQ(handedOut, 1);
    for (const auto& back : taken) resources::ResHelper::Put(back);
    step(0.25);
    EXPECT_EQ(events(), "");
    ASSERT_TRUE(script(
        "item:Init(reporter('item'), 1) item:SetDropItemCollectRoot(collect) item:DoPlayAnimCallback()"));
    EXPECT_TRUE(item->m_bIsBezierMove) << "Init takes the item back into use";
}

TEST_F(DropItemTest, ReleasingDestroysTheAnimationAtOnceAndKeepsTheObject) {
    auto model = core::MakeRef<engine::GameObject>("model");
    model->AddComponent<engine::Animation>()->AddClip(core::MakeRef<engine::AnimationClip>("fall", 1.0f),
                                                      "fall");
    item->PlayAnimation(model.get(), "anim/drop", "fall");
    item->Destroy();
    // No frame is stepped before this check, so a destruction put off to the end of the frame
    // would fail it.
    EXPECT_EQ(model->GetComponent<engine::Animation>(), nullptr);
    EXPECT_TRUE(engine::EngineObject::IsAlive(itemObject.get()));
}

}  // namespace
}  // namespace tarvix::world
