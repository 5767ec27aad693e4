// The camera movers and the look-at: the turn about a target and its limits, the timed move's arc,
// end and zero duration, the camera blend, the yaw drag on each platform and the bone look-at.
#include <cmath>

#include "camera_fixture.hpp"
#include "platform/engine/Camera.hpp"
#include "world/cameras/CameraTransform.hpp"
#include "world/cameras/LookAtTarget.hpp"
#include "world/cameras/MoveCamera.hpp"
#include "world/cameras/MoveObject2Object.hpp"
#include "world/cameras/RotationRole.hpp"

namespace tarvix::world {
namespace {

using core::Vector3;

// Drives the camera movers with simulated input and a stepped clock, then compares the resulting
// angles and poses with values worked out by hand. Input is set first, step then runs one frame in
// which the component reads it, and the component's fields and transform are checked afterwards.
// The timed move adds a script callback whose calls are counted in a script global. Two tests call
// the component directly instead of waiting for a frame, since they check the result of the call
// itself.
class CameraMoversTest : public testing::CameraFixture {};

TEST_F(CameraMoversTest, MoveCameraTurnsOnlyUpToItsLimit) {
    engine::GameObject& player = object("player", {0, 0, 0});
    MoveCamera& mover = add<MoveCamera>(object("camera", {0, 0, -10}));
    mover.SetTarget(player.GetTransform());
    // Starting at 14 leaves one degree of room: a movement of 0.75 asks for 3 degrees, 17 is cut
    // to 15, and the camera turns by the 1 degree that was left.
    mover.angle = 14;
    engine::Input::SetMouseButton(0, true);
    engine::Input::SetMouseMovement(0.75f, 0);  // 3 degrees at turn speed 4
    step(1.0 / 60);
    EXPECT_NEAR(Vector3::Angle({0, 0, -10}, mover.self->Position()), 1, 1e-3);
    EXPECT_EQ(mover.angle, 15);
    // The part cut off at the limit is forgotten, so turning back starts from 15: 15 - 1 * 4 = 11.
    engine::Input::SetMouseMovement(-1, 0);
    step(1.0 / 60);
    EXPECT_EQ(mover.angle, 11);
}

TEST_F(CameraMoversTest, MoveCameraWaitsForATargetAndTheButton) {
    MoveCamera& mover = add<MoveCamera>(object("camera", {0, 0, -10}));
    // The button and the movement are both present here, which leaves the missing target as the
    // only reason for the angle to stay 0.
    engine::Input::SetMouseButton(0, true);
    engine::Input::SetMouseMovement(1, 0);
    step(1.0 / 60);
    EXPECT_EQ(mover.angle, 0);
    mover.SetTarget(object("player").GetTransform());
    engine::Input::SetMouseButton(0, false);
    engine::Input::SetMouseMovement(1, 0);
    step(1.0 / 60);
    EXPECT_EQ(mover.angle, 0);
}

class TimedMoveTest : public testing::CameraFixture {
protected:
    // Starts a move from +x to +z, both 10 units from the origin, while the end object is yawed by
    // 90 degrees. The callback is a script function that raises a counter, so a second call would
    // show up as 2.
    MoveObject2Object& startMove(float seconds) {
        engine::GameObject& from = object("from", {10, 0, 0});
        engine::GameObject& to = object("to", {0, 0, 10});
        to.GetTransform()->SetEulerAngles({0, 90, 0});
        MoveObject2Object& mover = add<MoveObject2Object>(object("mover"));
        EXPECT_TRUE(script("finished = 0 function onFinish() finished = finished + 1 end"));
        mover.SetMoveInfo(&from, &to, seconds, state->getFunction("onFinish"));
        return mover;
    }
    // Reads the counter back as text from the script state, so startMove has to run first to
    // define it.
    int finished() { return std::stoi(run("return finished")); }
};

TEST_F(TimedMoveTest, TheMoveArcsAboutTheOriginAndEndsExactlyOnce) {
    MoveObject2Object& mover = startMove(2);
    step(1);  // k = 0.5
    const Vector3 half = mover.GetTransform()->Position();
    // Halfway along the arc the mover keeps its distance of 10: 10 * cos(45 degrees) = 7.0711 on
    // both axes. A straight line would give 5 and 5.
    EXPECT_NEAR(half.x, 7.0711f, 1e-3);
    EXPECT_NEAR(half.z, 7.0711f, 1e-3);
    EXPECT_NEAR(mover.GetTransform()->EulerAngles().y, 45, 1e-3);
    EXPECT_EQ(finished(), 0);
    step(1);  // k = 1
    // The end position is compared without a tolerance, because the move must finish on the end
    // object's own position and not on a rounded interpolation.
    EXPECT_EQ(mover.GetTransform()->Position(), Vector3(0, 0, 10));
    EXPECT_TRUE(mover.GetTransform()->Rotation() == core::Quaternion::Euler(0, 90, 0));
    EXPECT_EQ(mover.startTime, 0);
    // The callback reference is dropped together with the start time, so a finished move no longer
    // holds the script function.
    EXPECT_FALSE(mover.callback);
    EXPECT_EQ(finished(), 1);
    // The object is moved by hand to show that an idle mover neither pulls it back nor calls the
    // script again.
    mover.GetTransform()->SetPosition({1, 2, 3});
    step(1);
    EXPECT_EQ(finished(), 1);
    EXPECT_EQ(mover.GetTransform()->Position(), Vector3(1, 2, 3));
}

TEST_F(TimedMoveTest, AZeroDurationMoveEndsAtOnceInsteadOfDividingZeroByZero) {
    MoveObject2Object& mover = startMove(0);
    // Elapsed time and duration are both 0 here. The quotient would be NaN and would spread into
    // the position, so the end pose and the single callback show that this case is handled apart.
    mover.Update();  // in the frame the move starts: no time has passed
    EXPECT_EQ(mover.GetTransform()->Position(), Vector3(0, 0, 10));
    EXPECT_EQ(finished(), 1);
    EXPECT_EQ(mover.startTime, 0);
}

TEST_F(TimedMoveTest, SetMoveInfoNeedsBothObjects) {
    MoveObject2Object& mover = add<MoveObject2Object>(object("mover"));
    EXPECT_THROW(mover.SetMoveInfo(nullptr, &object("to"), 1, nullptr), core::Exception);
    // A start time still at 0 shows that the rejected call left the mover idle.
    EXPECT_EQ(mover.startTime, 0);
}

TEST_F(CameraMoversTest, CameraTransformBlendsPositionRotationAndFieldOfView) {
    engine::Camera& from = add<engine::Camera>(object("src", {0, 0, 0}));
    engine::Camera& to = add<engine::Camera>(object("desc", {10, 4, 0}));
    from.SetFieldOfView(30);
    to.SetFieldOfView(90);
    to.GetTransform()->SetEulerAngles({0, 90, 0});
    engine::GameObject& own = object("blend");
    engine::Camera& camera = add<engine::Camera>(own);
    CameraTransform& blend = add<CameraTransform>(own);
    blend.src = core::Ref<engine::Camera>(&from);
    blend.desc = core::Ref<engine::Camera>(&to);
    // Here t is the expected value after clamping: angle 2 becomes 1 and angle -1 becomes 0, while
    // 0.5 gives x = 5 and a field of view of 30 + 0.5 * 60 = 60.
    struct Case {
        float angle, t, x, fov;
    };
    for (const Case& c :
         {Case{2, 1, 10, 90}, Case{0.5f, 0.5f, 5, 60}, Case{0, 0, 0, 30}, Case{-1, 0, 0, 30}}) {
        blend.ChangeAngle(c.angle);
        EXPECT_EQ(blend.t, c.t) << c.angle;
        EXPECT_FLOAT_EQ(own.GetTransform()->Position().x, c.x) << c.angle;
        EXPECT_FLOAT_EQ(camera.FieldOfView(), c.fov) << c.angle;
    }
    // The last case left the blend at its start, so this call has to carry it all the way to the
    // end pose again.
    blend.ChangeAngle(2);
    EXPECT_EQ(own.GetTransform()->Position(), Vector3(10, 4, 0));
    EXPECT_TRUE(own.GetTransform()->Rotation() == to.GetTransform()->Rotation());
    blend.desc = nullptr;
    EXPECT_THROW(blend.ChangeAngle(1), core::Exception);
}

TEST_F(CameraMoversTest, RotationRoleOnTheDesktopFollowsTheHeldMouse) {
    engine::Application::SetPlatform(engine::RuntimePlatform::WindowsPlayer);
    RotationRole& role = add<RotationRole>(object("model"));
    engine::Input::SetMousePosition({100, 50, 0});
    // This frame gives the drag a starting point. Without it the first held frame could measure
    // from a pointer position the test did not choose.
    step(0.1);  // records the pointer
    engine::Input::SetMouseButton(0, true);
    step(0.1);  // held, not moved
    EXPECT_EQ(role.rot, 0);
    engine::Input::SetMousePosition({110, 50, 0});
    step(0.1);
    // Moving 10 pixels to the right turns the model by -3 degrees; the engine reports the same yaw
    // as 357.
    EXPECT_NEAR(role.rot, -3, 1e-4);
    EXPECT_NEAR(role.GetTransform()->EulerAngles().y, 357, 1e-3);
    // The mouse button stays held but the pointer rests, so any change of rot in this frame would
    // have to come from the touch.
    engine::Input::SetTouches({engine::Touch{.deltaPosition = {5, 0}, .phase = engine::TouchPhase::Moved}});
    step(0.1);
    EXPECT_NEAR(role.rot, -3, 1e-4) << "touches are not read on the desktop";
}

TEST_F(CameraMoversTest, RotationRoleOnAPhoneFollowsTheFirstTouchMovingSideways) {
    engine::Application::SetPlatform(engine::RuntimePlatform::IPhonePlayer);
    RotationRole& role = add<RotationRole>(object("model"));
    // A touch that has just begun does not turn the model, even though it already carries a
    // sideways delta of 5.
    engine::Input::SetTouches({engine::Touch{.deltaPosition = {5, 0}, .phase = engine::TouchPhase::Began}});
    step(0.1);
    EXPECT_EQ(role.rot, 0);
    // The same sideways delta now counts because the phase is Moved: 5 becomes -15 degrees, read
    // back as 345.
    engine::Input::SetTouches({engine::Touch{.deltaPosition = {5, 2}, .phase = engine::TouchPhase::Moved}});
    step(0.1);
    EXPECT_NEAR(role.rot, -15, 1e-4);
    EXPECT_NEAR(role.GetTransform()->EulerAngles().y, 345, 1e-3);
    engine::Input::SetTouches({});
    engine::Input::SetMouseButton(0, true);
    engine::Input::SetMousePosition({500, 0, 0});
    step(0.1);
    EXPECT_NEAR(role.rot, -15, 1e-4) << "the mouse is not read on a phone";
}

struct LookCase {
    const char* name;
    Vector3 target;
    bool yawOnly;
    float yawLimit;
    float turn;  // degrees between the bone's axis before and after
};

TEST_F(CameraMoversTest, LookAtTargetTurnsByTheScaledYawAndTheArcTangentOfTheElevationLimit) {
    const float s30 = std::sin(30 * 0.0174533f), c30 = std::cos(30 * 0.0174533f);
    // The turn is not a fixed share of the offset: with limit 60, a target 30 degrees aside gives
    // 15, while one at 90 degrees gives the full 60. The last expected value takes the arc tangent
    // twice, from 0.5236 to about 0.482 and then to about 0.450 radians, which is about 25.8
    // degrees and not 30.
    for (const LookCase& c :
         {LookCase{"30 degrees aside turns about 15", {10 * s30, 0, 10 * c30}, true, 60, 15},
          LookCase{"the same without yaw-only", {10 * s30, 0, 10 * c30}, false, 60, 15},
          LookCase{"90 degrees with limit 60 turns 60", {10, 0, 0}, true, 60, 60},
          LookCase{"45 degrees up with limit 30 tilts atan(0.5236)",
                   {0, 10, 10},
                   false,
                   60,
                   std::atan(std::atan(30 * 0.0174533f)) * 57.29578f}}) {
        // The bone's up axis points along world forward, as a 3ds Max bone lying flat.
        engine::GameObject& bone = object("bone");
        bone.GetTransform()->SetEulerAngles({90, 0, 0});
        // The turn is measured from (0, 0, 1) below, so the bone must really start there.
        ASSERT_EQ(bone.GetTransform()->Up(), Vector3(0, 0, 1));
        LookAtTarget& look = add<LookAtTarget>(object("look"));
        look.bone = core::Ref<engine::Transform>(bone.GetTransform());
        look.target = core::Ref<engine::Transform>(object("target", c.target).GetTransform());
        look.yRotOnly = c.yawOnly;
        // Only the yaw limit is set; the elevation case relies on the limit the component starts
        // with.
        look.RotationLimit.y = c.yawLimit;
        step(1.0 / 60);
        EXPECT_NEAR(Vector3::Angle({0, 0, 1}, bone.GetTransform()->Up()), c.turn, 0.01) << c.name;
        // Each case lets go of its bone, target and look-at so that they do not pile up in the
        // list. The references taken above must not be used after this.
        objects.clear();
    }
}

TEST_F(CameraMoversTest, TheLookAtHelpersAreHiddenUnsavedAndShared) {
    engine::GameObject& bone = object("bone");
    bone.GetTransform()->SetEulerAngles({90, 0, 0});
    for (int i = 0; i < 2; ++i) {
        LookAtTarget& look = add<LookAtTarget>(object("look"));
        look.bone = core::Ref<engine::Transform>(bone.GetTransform());
        look.target = core::Ref<engine::Transform>(object("target", {0, 0, 5}).GetTransform());
    }
    step(1.0 / 60);
    int helpers = 0;
    for (const core::Ref<engine::Component>& found :
         engine::GameObject::FindObjectsOfType(engine::Transform::StaticType(), true)) {
        engine::GameObject* owner = found->GetGameObject();
        // The test's own objects are called bone, look and target, so this name picks out only
        // objects that the component made for itself.
        if (owner->Name() != "LookAtTarget") continue;
        ++helpers;
        EXPECT_EQ(owner->HideFlags(), 61);
    }
    EXPECT_EQ(helpers, 2);
    // The cross product of +x and +z is (0, -1, 0), opposite to the given axis, which is why the
    // right angle comes out negative.
    EXPECT_FLOAT_EQ(LookAtTarget::AngleSigned({1, 0, 0}, {0, 0, 1}, {0, 1, 0}), -90);
}

}  // namespace
}  // namespace tarvix::world
