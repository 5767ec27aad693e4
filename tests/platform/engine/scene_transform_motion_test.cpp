// Transform motion and matrices: settable axes, self- and world-space rotate and translate, turning
// about a point, directions both ways and the local/world matrices, against hand-worked placements.
#include <gmock/gmock.h>

#include "platform/engine/Transform.hpp"
#include "scene_fixture.hpp"

namespace tarvix::engine::test {
namespace {

using core::Matrix4x4;
using core::Quaternion;
using core::Vector3;

// A parent at (10, 0, 0) yawed 90 degrees (+z turns to +x) and scaled 2; its child at local (0, 0, 1).
class TransformMotionTest : public SceneTest {
protected:
    void SetUp() override {
        SceneTest::SetUp();
        parentObject = core::MakeRef<GameObject>("parent");
        childObject = core::MakeRef<GameObject>("child");
        Transform& p = *parentObject->GetTransform();
        Transform& c = *childObject->GetTransform();
        p.SetPosition({10, 0, 0});
        p.SetEulerAngles({0, 90, 0});
        p.SetLocalScale({2, 2, 2});
        c.SetParent(&p, false);
        c.SetLocalPosition({0, 0, 1});
    }

    core::Ref<GameObject> parentObject;
    core::Ref<GameObject> childObject;
};

TEST_F(TransformMotionTest, SettableAxes) {
    Transform& c = *childObject->GetTransform();
    struct Case {
        void (Transform::*set)(const Vector3&);
        Vector3 (Transform::*get)() const;
        Vector3 direction;
    };
    const Case cases[] = {
        {&Transform::SetForward, &Transform::Forward, {1, 0, 0}},
        {&Transform::SetForward, &Transform::Forward, {0, 0, -3}},
        {&Transform::SetRight, &Transform::Right, {0, 0, 1}},
        {&Transform::SetUp, &Transform::Up, {0, 0, -1}},
        {&Transform::SetUp, &Transform::Up, {1, 1, 0}},
    };
    for (const Case& k : cases) {
        (c.*k.set)(k.direction);
        EXPECT_TRUE(Near((c.*k.get)(), k.direction.Normalized()));
    }
    // Forward keeps up towards world up; a zero direction leaves the rotation as it was.
    c.SetForward({1, 0, 0});
    EXPECT_TRUE(Near(c.Up(), Vector3(0, 1, 0)));
    Quaternion before = c.Rotation();
    c.SetForward({0, 0, 0});
    c.SetUp({0, 0, 0});
    EXPECT_TRUE(c.Rotation() == before);
}

// Self space turns about the child's own (parent-yawed) axes; world space about the world's.
TEST_F(TransformMotionTest, RotateInSelfAndWorldSpace) {
    Transform& c = *childObject->GetTransform();
    c.Rotate({90, 0, 0});  // own x is world -z: forward (+x) pitches down
    EXPECT_TRUE(Near(c.Forward(), Vector3(0, -1, 0)));
    c.SetLocalRotation(Quaternion::Identity());
    c.Rotate({0, 0, 90}, Space::World);  // about world z: world forward +x turns to +y
    EXPECT_TRUE(Near(c.Forward(), Vector3(0, 1, 0)));
    c.SetLocalRotation(Quaternion::Identity());
    c.Rotate(Vector3(0, 1, 0), -90);  // own up is world up: back to world +z
    EXPECT_TRUE(Near(c.Forward(), Vector3(0, 0, 1)));
    c.Rotate(Vector3(1, 0, 0), 90, Space::World);
    EXPECT_TRUE(Near(c.Forward(), Vector3(0, -1, 0)));
}

// Self space moves along the own axes without scale: one unit forward is one world unit along +x.
TEST_F(TransformMotionTest, TranslateInSelfAndWorldSpace) {
    Transform& c = *childObject->GetTransform();
    c.Translate({0, 0, 1});
    EXPECT_TRUE(Near(c.Position(), Vector3(13, 0, 0)));
    EXPECT_TRUE(Near(c.LocalPosition(), Vector3(0, 0, 1.5f)));
    c.Translate({0, 0, 1}, Space::World);
    EXPECT_TRUE(Near(c.Position(), Vector3(13, 0, 1)));
}

// A quarter turn about world y through (10, 0, 0): the child at (12, 0, 0) goes to (10, 0, -2),
// its forward from +x to -z.
TEST_F(TransformMotionTest, RotateAroundAPoint) {
    Transform& p = *parentObject->GetTransform();
    Transform& c = *childObject->GetTransform();
    c.RotateAround({10, 0, 0}, {0, 1, 0}, 90);
    EXPECT_TRUE(Near(c.Position(), Vector3(10, 0, -2)));
    EXPECT_TRUE(Near(c.Forward(), Vector3(0, 0, -1)));
    p.RotateAround({0, 0, 0}, {0, 0, 1}, 180);
    EXPECT_TRUE(Near(p.Position(), Vector3(-10, 0, 0)));
}

TEST_F(TransformMotionTest, DirectionsAndMatricesBothWays) {
    Transform& p = *parentObject->GetTransform();
    Transform& c = *childObject->GetTransform();
    EXPECT_TRUE(Near(p.TransformDirection({0, 0, 1}), Vector3(1, 0, 0)));
    EXPECT_TRUE(Near(p.InverseTransformDirection({1, 0, 0}), Vector3(0, 0, 1)));
    Matrix4x4 toWorld = c.LocalToWorldMatrix();
    // Columns: the child's axes scaled by 2 in world space, then its world position.
    Matrix4x4 expected = Matrix4x4::FromLinear({0, 0, -2, 0, 0, 2, 0, 0, 2, 0, 0, 0, 12, 0, 0, 1});
    for (int i = 0; i < 16; ++i) EXPECT_NEAR(toWorld[i], expected[i], 1e-5f) << i;
    const Vector3 points[] = {{0, 0, 0}, {1, 2, 3}, {-4, 0.5f, 2}};
    for (const Vector3& point : points) {
        EXPECT_TRUE(Near(toWorld.MultiplyPoint3x4(point), c.TransformPoint(point)));
        EXPECT_TRUE(Near(c.WorldToLocalMatrix().MultiplyPoint3x4(point), c.InverseTransformPoint(point)));
    }
    EXPECT_TRUE(p.WorldToLocalMatrix().MultiplyPoint3x4({12, 0, 0}) == Vector3(0, 0, 1));
}

}  // namespace
}  // namespace tarvix::engine::test
