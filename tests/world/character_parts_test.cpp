// The swing bone's chain and lag, the attachment points and the planar maths.
#include <gtest/gtest.h>

#include <cmath>

#include "platform/engine/Clock.hpp"
#include "platform/engine/FrameLoop.hpp"
#include "platform/engine/GameObject.hpp"
#include "world/character/ActorAttachment.hpp"
#include "world/character/SwingBone.hpp"
#include "world/math/PlanarMath.hpp"

namespace tarvix::world {
namespace {

using core::Quaternion;
using core::Vector3;

constexpr double kFrame = 1.0 / 60;

// A parent at the origin with a bone one unit above it carrying a swing bone, and a tip one unit
// above the bone that gets its swing bone from the chain.
class SwingBoneTest : public ::testing::Test {
protected:
    void SetUp() override {
        engine::FrameLoop::Reset(clock);
        parent = core::MakeRef<engine::GameObject>("hips");
        bone = core::MakeRef<engine::GameObject>("hair");
        bone->GetTransform()->SetParent(parent->GetTransform(), false);
        bone->GetTransform()->SetLocalPosition({0, 1, 0});
        tip = core::MakeRef<engine::GameObject>("tip");
        tip->GetTransform()->SetParent(bone->GetTransform(), false);
        tip->GetTransform()->SetLocalPosition({0, 1, 0});
        swing = bone->AddComponent<SwingBone>();
    }
    void TearDown() override { engine::FrameLoop::Reset(); }
    void frame() {
        clock->Advance(kFrame);
        engine::FrameLoop::Step();
    }
    // The animation's pose for this frame, before the late step.
    void pose(float zDegrees) { bone->GetTransform()->SetLocalRotation(Quaternion::Euler(0, 0, zDegrees)); }

    std::shared_ptr<engine::ManualClock> clock = std::make_shared<engine::ManualClock>();
    core::Ref<engine::GameObject> parent, bone, tip;
    core::Ref<SwingBone> swing;
};

TEST_F(SwingBoneTest, TheFirstFrameFormsTheChainBelowTheRoot) {
    frame();
    frame();
    ASSERT_EQ(swing->m_Bones.size(), 1u);
    SwingBone* child = tip->GetComponent<SwingBone>();
    EXPECT_EQ(swing->m_Bones[0].get(), child);
    EXPECT_TRUE(swing->IsRoot);
    EXPECT_FALSE(child->IsRoot);
    EXPECT_EQ(swing->baseTransform.get(), bone->GetTransform());
}

TEST_F(SwingBoneTest, ABoneThatDoesNotMoveDoesNotSwing) {
    for (int i = 0; i < 5; ++i) {
        pose(30);
        frame();
    }
    EXPECT_TRUE(bone->GetTransform()->LocalRotation() == Quaternion::Euler(0, 0, 30));
    EXPECT_TRUE(swing->m_LastRot == bone->GetTransform()->Rotation()) << "the lag takes the current rotation";
}

TEST_F(SwingBoneTest, AJumpOfTheParentSwingsByAtMostElevenTenthsOfAUnitASecond) {
    pose(30);
    frame();  // set-up, the lag takes the pose
    pose(30);
    frame();  // the last position is known now
    parent->GetTransform()->SetPosition({10, 0, 0});
    pose(40);
    frame();
    // The return step leans the bone a quarter (15 / 60) of the way from 30 to 40 degrees; the swing
    // then turns its offset (0, 1, 0) towards the old place by at most 1.1/60: atan(1.1/60) degrees.
    const Quaternion returned =
        Quaternion::Lerp(Quaternion::Euler(0, 0, 30), Quaternion::Euler(0, 0, 40), 0.25f);
    const Vector3 swung = (swing->m_LastRot * Quaternion::Inverse(returned)) * Vector3(0, 1, 0);
    EXPECT_NEAR(swung.x / swung.y, -1.1 / 60, 1e-5) << "towards -x, where the bone was";
    EXPECT_NEAR(swung.z, 0, 1e-6);
}

TEST_F(SwingBoneTest, TheRootsTuningReachesTheWholeChainOnTheNextUpdate) {
    frame();
    swing->drag = 2;
    swing->angelDrag = 3;
    frame();
    SwingBone* child = tip->GetComponent<SwingBone>();
    EXPECT_EQ(child->drag, 2);
    EXPECT_EQ(child->angelDrag, 3);
    swing->affectChild = false;
    swing->drag = 9;
    frame();
    EXPECT_EQ(child->drag, 2);
}

TEST(ActorAttachmentTest, AnIndexOutsideThePointsGivesTheActorsOwnTransform) {
    engine::FrameLoop::Reset();
    auto actor = core::MakeRef<engine::GameObject>("actor");
    auto attachment = actor->AddComponent<ActorAttachment>();
    EXPECT_EQ(attachment->GetAttachPoint(0), actor->GetTransform()) << "no points";
    attachment->attachPoints = core::MakeRef<ActorAttachment::Points>(3);
    std::vector<core::Ref<engine::GameObject>> points;
    for (int32_t i = 0; i < 3; ++i) {
        points.push_back(core::MakeRef<engine::GameObject>("point"));
        (*attachment->attachPoints)[i] = core::Ref<engine::Transform>(points.back()->GetTransform());
    }
    for (int32_t index : {-1, 3, 5})
        EXPECT_EQ(attachment->GetAttachPoint(index), actor->GetTransform()) << index;
    EXPECT_EQ(attachment->GetAttachPoint(2), points[2]->GetTransform());
    engine::FrameLoop::Reset();
}

TEST(PlanarMathTest, DifferencesIgnoreYAndLengthsAreSquaredUnlessAsked) {
    EXPECT_EQ(PlanarMath::v2Length(3, 4, false), 25.0);
    EXPECT_EQ(PlanarMath::v2Length(3, 4, true), 5.0);
    float x = 0, y = 0, z = 0;
    PlanarMath::v2Sub(Vector3(5, 9, 1), Vector3(2, -4, 3), x, z);
    EXPECT_EQ(x, 3);
    EXPECT_EQ(z, -2);
    PlanarMath::v2Sub(1, 2, 4, 8, x, z);
    EXPECT_EQ(x, -3);
    EXPECT_EQ(z, -6);
    PlanarMath::v3Sub(Vector3(5, 9, 1), Vector3(2, -4, 3), x, y, z);
    EXPECT_EQ(Vector3(x, y, z), Vector3(3, 13, -2));
    EXPECT_EQ(PlanarMath::SqrPlanarDistance(Vector3(0, 100, 0), Vector3(3, -7, 4)), 25.0);
    // Squared in single precision, then widened.
    EXPECT_EQ(PlanarMath::v2Length(0.1f, 0, false), static_cast<double>(0.1f * 0.1f));
}

}  // namespace
}  // namespace tarvix::world
