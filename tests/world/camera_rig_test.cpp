// The battle and field camera rigs: turn durations, the pitch clamp, the shake, the snap and ease
// of the follow, the field rig's offset and field of view, and the reset queries' defaults.
#include <cmath>
#include <limits>
#include <numbers>

#include "camera_fixture.hpp"
#include "platform/engine/Animation.hpp"
#include "platform/engine/Camera.hpp"
#include "world/cameras/AttachCamera.hpp"
#include "world/cameras/OskimAttachCamera.hpp"

namespace tarvix::world {
namespace {

using core::Vector3;

// Exercises two camera rigs that take turns, shakes and target changes as requests and carry them
// out over the following frames. The battle rig acts only in battle mode, so its tests get it from
// a helper that switches the mode on and clears the pending first snap. The field rig needs a
// target before it follows or works through its queue. Tests set the request, step the clock by a
// known time and compare the transform with the value the easing or clamping should give.
class CameraRigTest : public testing::CameraFixture {
protected:
    // A battle rig at `position` in battle mode, its first snap already spent.
    AttachCamera& battleRig(const Vector3& position = {0, 5, -10}) {
        AttachCamera& rig = add<AttachCamera>(object("rig", position));
        rig.SetInBattle(true);
        rig.immediateToTarget = false;
        return rig;
    }
};

struct TurnCase {
    const char* name;
    float time;
    float duration;
};

// Times of 0 and 0.001 are both raised to 0.002, which keeps the duration above zero. NaN stands
// for no time given, and the angle then decides: 90 degrees at 45 per second takes 2 seconds.
TEST_F(CameraRigTest, TurnDurationsFollowTheGivenTimeOrFortyFiveDegreesASecond) {
    for (const TurnCase& c : {TurnCase{"time 0", 0, 0.002f}, TurnCase{"time 0.001", 0.001f, 0.002f},
                              TurnCase{"time 0.5", 0.5f, 0.5f},
                              TurnCase{"no time, 90 degrees", std::numeric_limits<float>::quiet_NaN(), 2}}) {
        AttachCamera& rig = battleRig();
        rig.SetTargetRot({0, 90, 0}, c.time);
        EXPECT_FLOAT_EQ(rig.target_rot_duration, c.duration) << c.name;
    }
}

TEST_F(CameraRigTest, AnEasedTurnFollowsTheSmoothStepAndDropsTheRoll) {
    AttachCamera& rig = battleRig();
    // The roll of 30 is part of the request on purpose, so that the final check for 0 has
    // something to drop.
    rig.SetTargetRot({0, 90, 30}, 1);
    step(0.5);  // r = 0.5: smooth step 0.5
    EXPECT_NEAR(rig.tf->EulerAngles().y, 45, 1e-3);
    step(0.25);  // r = 0.75: smooth step 0.84375
    // The smooth step is 3r² - 2r³, so r = 0.75 gives 1.6875 - 0.84375 = 0.84375, or about 75.9 of
    // the 90 degrees.
    EXPECT_NEAR(rig.tf->EulerAngles().y, 90 * 0.84375, 1e-3);
    // This step goes to 1.25 seconds, past the end of the turn, and must stop at 90 without
    // overshooting.
    step(0.5);
    EXPECT_NEAR(rig.tf->EulerAngles().y, 90, 1e-3);
    EXPECT_NEAR(rig.tf->EulerAngles().z, 0, 1e-3);
}

struct PitchCase {
    const char* name;
    float startPitch;
    float step;
    float max;
    float expected;
};

// The clamp works on the angle as it is read back, between 0 and 360. A pitch of -5 reads 355, one
// more degree makes 356, and that is above 80, so the rig lands on the upper limit and not on the
// lower one of 10. A maximum of 0 means no upper limit, so 75 + 10 stays 85.
TEST_F(CameraRigTest, QueuedPitchStepsAreClampedAndReadBackInZeroTo360) {
    for (const PitchCase& c :
         {PitchCase{"85 clamps to 80", 75, 10, 80, 80}, PitchCase{"max 0 keeps 85", 75, 10, 0, 85},
          PitchCase{"-5 reads 355, so +1 clamps to 80", -5, 1, 80, 80}}) {
        AttachCamera& rig = battleRig();
        rig.SetCameraAngleXLimit(10, c.max);
        rig.tf->SetEulerAngles({c.startPitch, 0, 0});
        // Confirms the reading that the third case depends on before any step is queued.
        EXPECT_NEAR(rig.tf->EulerAngles().x, c.startPitch < 0 ? c.startPitch + 360 : c.startPitch, 1e-3);
        // The first argument selects the axis: the tests use 1 for pitch and 2 for yaw.
        rig.Rotate(1, c.step, 0);
        step(1.0 / 60);
        EXPECT_NEAR(rig.tf->EulerAngles().x, c.expected, 1e-3) << c.name;
        EXPECT_NEAR(rig.lastEulerXAngle, c.expected, 1e-3) << c.name;
        EXPECT_TRUE(rig.cameraRotateInfos.empty()) << c.name;
    }
}

TEST_F(CameraRigTest, ZeroStepsAreNotQueuedAndDisabledRotationDiscardsTheQueue) {
    AttachCamera& rig = battleRig();
    rig.Rotate(1, 0, 0);
    EXPECT_TRUE(rig.cameraRotateInfos.empty());
    rig.Rotate(2, 30, 0);
    // The yaw step is already queued at this point, so the frame must throw it away instead of
    // applying it.
    rig.DisableRotate();
    step(1.0 / 60);
    EXPECT_TRUE(rig.cameraRotateInfos.empty());
    EXPECT_NEAR(rig.tf->EulerAngles().y, 0, 1e-4);
    // A new request after the discarded one still has no effect, which shows that the switch is
    // not reset when the queue empties.
    rig.Rotate(2, 30, 0);
    step(1.0 / 60);
    EXPECT_NEAR(rig.tf->EulerAngles().y, 0, 1e-4) << "DisableRotate lasts for the rig's life";
}

TEST_F(CameraRigTest, AShakeFadesLinearlyAlongItsDirectionAndThenSnapsBack) {
    AttachCamera& rig = battleRig({1, 2, 3});
    rig.Shock({0, 90, 0}, 1, 2, 0.5f);  // along +x
    const float dt = 0.05f;
    // The expected offset is sin(2π * 2 * t) * (1 - t / 0.5); at t = 0.05 this is about 0.588 *
    // 0.9 = 0.529. The small margin keeps rounding from letting the tenth frame, at 0.5 seconds,
    // into the loop.
    for (int frame = 1; frame * dt < 0.5f - 1e-4f; ++frame) {
        step(dt);
        const float t = frame * dt;
        const float expected = std::sin(4 * std::numbers::pi_v<float> * t) * (1 - 2 * t);
        EXPECT_NEAR(rig.tf->Position().x - 1, expected, 1e-4) << "t = " << t;
        EXPECT_NEAR(rig.tf->Position().y, 2, 1e-5);
    }
    step(dt);
    // The comparison is exact, so the shake must restore the position it began from and leave no
    // rounding behind.
    EXPECT_EQ(rig.tf->Position(), Vector3(1, 2, 3));
    EXPECT_EQ(rig.m_shock_time, 0);
}

TEST_F(CameraRigTest, TheFollowSnapsFromBeyondTheMaximumAndEasesWithin) {
    AttachCamera& rig = battleRig({0, 0, 0});
    // The rig's target position is still its starting point, so moving the transform by hand
    // creates the distance it has to make up.
    rig.tf->SetPosition({12, 0, 0});
    step(1.0 / 60);
    EXPECT_EQ(rig.tf->Position(), Vector3(0, 0, 0)) << "12 away with follow_dis_max 10 snaps";

    rig.logic_force_follow = false;
    rig.tf->SetPosition({5, 0, 0});
    // At 5 units the rig is within the maximum, so one short frame covers only part of the way.
    step(1.0 / 60);
    const float eased = rig.tf->Position().x;
    EXPECT_GT(eased, 0);
    EXPECT_LT(eased, 5);

    rig.force_follow = true;
    rig.tf->SetPosition({12, 0, 0});
    step(1.0 / 60);
    EXPECT_GT(rig.tf->Position().x, 10) << "force_follow eases even from beyond the maximum";
}

TEST_F(CameraRigTest, NothingMovesOutsideBattleMode) {
    AttachCamera& rig = add<AttachCamera>(object("rig", {0, 0, 0}));
    rig.Rotate(2, 30, 0);
    rig.tf->SetPosition({12, 0, 0});
    step(1.0 / 60);
    EXPECT_EQ(rig.tf->Position(), Vector3(12, 0, 0));
    // The step was accepted but not worked off: outside battle mode the queue is kept, unlike
    // after DisableRotate.
    EXPECT_EQ(rig.cameraRotateInfos.size(), 1u);
    rig.SetTarget(nullptr);
    EXPECT_FALSE(rig.m_bIsInBattle);
}

TEST_F(CameraRigTest, AMissingCameraParamReadsAsTheDefaultOne) {
    AttachCamera& rig = battleRig();
    // GetEulerAngles returns one number, the yaw of the camera param, as the value 30 from {20,
    // 30, 0} shows further down.
    EXPECT_EQ(rig.GetEulerAngles(), 0);
    rig.ResetInitParam();
    EXPECT_EQ(rig.target_fov, 40);
    EXPECT_TRUE(rig.tf->Rotation() == core::Quaternion::Euler(0, 0, 1));
    // The helper had cleared this flag, so ResetInitParam has set it again and the rig will snap
    // once more.
    EXPECT_TRUE(rig.immediateToTarget);
    rig.cameraParam = CameraParam{.fieldOfView = 55, .rotation = {20, 30, 0}};
    EXPECT_EQ(rig.GetEulerAngles(), 30);
}

TEST_F(CameraRigTest, ARigOnAnInactiveObjectTakesItsOperationsBeforeItsCreationStep) {
    engine::GameObject& owner = object("rig", {1, 2, 3});
    // The object is switched off before the component is added, which holds back the creation
    // step. The rig must therefore find its own transform when SetInBattle and SetTargetRot are
    // called.
    owner.SetActive(false);
    AttachCamera& rig = add<AttachCamera>(owner);
    rig.SetInBattle(true);
    rig.SetTargetRot({0, 90, 0}, 1);
    EXPECT_EQ(rig.m_tTargetPos, Vector3(1, 2, 3));
    EXPECT_FALSE(rig.resHelper) << "no creation step yet";
    // Activation runs the creation step at once; no frame is needed before resHelper exists.
    owner.SetActive(true);
    EXPECT_TRUE(rig.resHelper);
}

TEST_F(CameraRigTest, SetLogicForceFollowAlwaysSetsTheFlag) {
    AttachCamera& rig = battleRig();
    rig.logic_force_follow = false;
    // The argument is ignored: passing false still turns the flag on. Only a direct write to the
    // field, as in the line before, clears it.
    rig.SetLogicForceFollow(false);
    EXPECT_TRUE(rig.logic_force_follow);
}

TEST_F(CameraRigTest, CreationSetsTheLimitsAndStartPositionAndCameraSettingsNeedACamera) {
    AttachCamera& rig = add<AttachCamera>(object("rig", {4, 5, 6}));
    EXPECT_EQ(rig.m_angleXLimitMin, 10);
    EXPECT_EQ(rig.m_angleXLimitMax, 80);
    EXPECT_EQ(rig.initPos, Vector3(4, 5, 6));
    EXPECT_TRUE(rig.resHelper);
    // ResetPos acts on the camera and throws without one, while SetCamera accepts null and just
    // leaves the rig without a camera.
    EXPECT_THROW(rig.ResetPos(), core::Exception);
    rig.SetCamera(nullptr);
    EXPECT_FALSE(rig.camera);

    engine::GameObject& cameraObject = object("camera", {1, 1, 1});
    // The camera sits away from its parent's origin, so the zero local position after ResetPos is
    // a real change.
    cameraObject.GetTransform()->SetParent(rig.tf.get(), true);
    engine::Camera& camera = add<engine::Camera>(cameraObject);
    camera.SetFieldOfView(35);
    // SetCamera takes the camera's current field of view as the target, so attaching it starts no
    // zoom. It also provides _animation, although the test adds no such component.
    rig.SetCamera(&camera);
    EXPECT_EQ(rig.target_fov, 35);
    EXPECT_TRUE(rig._animation);
    rig.ResetPos();
    EXPECT_EQ(cameraObject.GetTransform()->LocalPosition(), Vector3(0, 0, 0));
}

class FieldRigTest : public testing::CameraFixture {};

TEST_F(FieldRigTest, TheRigKeepsItsOffsetAsTheTargetMoves) {
    engine::GameObject& target = object("hero", {0, 0, 0});
    OskimAttachCamera& rig = add<OskimAttachCamera>(object("rig", {0, 3, 0}));
    // The offset is fixed by where both objects stand now, here (0, 3, 0), so the rig must be in
    // place before SetTarget.
    rig.SetTarget(target.GetTransform());
    for (const Vector3& at : {Vector3(1, 0, 2), Vector3(1.5f, 0, 4), Vector3(2, 0.5f, 6)}) {
        target.GetTransform()->SetPosition(at);
        step(1.0 / 30);
        // The rig follows without lag: a target at (2, 0.5, 6) puts it at exactly (2, 3.5, 6) in
        // the same frame.
        EXPECT_EQ(rig.tf->Position(), at + Vector3(0, 3, 0));
    }
}

TEST_F(FieldRigTest, WithoutATargetTheQueueWaitsAndTheRigStays) {
    OskimAttachCamera& rig = add<OskimAttachCamera>(object("rig", {0, 3, 0}));
    rig.Rotate(2, 30, 0);
    step(1.0 / 30);
    EXPECT_EQ(rig.cameraRotateInfos.size(), 1u);
    EXPECT_EQ(rig.tf->Position(), Vector3(0, 3, 0));
}

TEST_F(FieldRigTest, TheFieldOfViewApproachesTheTargetOverAboutTheSmoothTime) {
    OskimAttachCamera& rig = add<OskimAttachCamera>(object("rig"));
    engine::Camera& camera = add<engine::Camera>(object("camera"));
    camera.SetFieldOfView(40);
    rig.SetCamera(&camera);
    // The rig has no follow target here, yet the field of view still changes, so it does not
    // depend on one as the queue does.
    rig.SetTargetFov(60);
    for (int frame = 0; frame < 12; ++frame) step(1.0 / 60);  // 0.2 s
    // After 0.2 seconds between 8 and 16 of the 20 degrees must be covered; the bounds are wide
    // because the approach is eased.
    EXPECT_GT(camera.FieldOfView(), 48);
    EXPECT_LT(camera.FieldOfView(), 56);
    for (int frame = 0; frame < 48; ++frame) step(1.0 / 60);  // 1 s
    EXPECT_NEAR(camera.FieldOfView(), 60, 0.2);
}

TEST_F(FieldRigTest, StepsAreIgnoredWhileTheRigsOwnClipPlays) {
    engine::GameObject& target = object("hero");
    OskimAttachCamera& rig = add<OskimAttachCamera>(object("rig", {0, 3, 0}));
    rig.SetTarget(target.GetTransform());
    rig._rootAnimation->AddClip(core::MakeRef<engine::AnimationClip>("sweep", 2.0f), "sweep");
    ASSERT_TRUE(rig._rootAnimation->Play("sweep"));
    // The step is refused at the moment of the call, with no frame in between, so it is lost and
    // does not run once the clip ends.
    rig.Rotate(2, 30, 0);
    EXPECT_TRUE(rig.cameraRotateInfos.empty());
    rig._rootAnimation->Stop();
    rig.Rotate(2, 30, 0);
    EXPECT_EQ(rig.cameraRotateInfos.size(), 1u);
}

TEST_F(FieldRigTest, ClipsPlayOnlyFromTheClipMap) {
    OskimAttachCamera& rig = add<OskimAttachCamera>(object("rig"));
    // A clip missing from the map is passed over without an exception and nothing starts to play.
    rig.PlayRootCameraAnimation("camera/anims", "sweep");
    EXPECT_FALSE(rig._rootAnimation->IsPlaying());
    auto clip = core::MakeRef<engine::AnimationClip>("sweep", 2.0f);
    // The map is keyed first by asset path and then by clip name, and both must match the call.
    rig.clips["camera/anims"]["sweep"] = clip;
    rig.PlayRootCameraAnimation("camera/anims", "sweep");
    EXPECT_TRUE(rig._rootAnimation->IsPlaying());
    EXPECT_EQ(rig._rootAnimation->Clip(), clip.get());
}

}  // namespace
}  // namespace tarvix::world
