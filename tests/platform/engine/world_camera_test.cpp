// Camera projections in both directions, rays through screen points, and ray casts against colliders.
#include <gmock/gmock.h>

#include "platform/engine/BoxCollider.hpp"
#include "platform/engine/Camera.hpp"
#include "platform/engine/Physics.hpp"
#include "platform/engine/Screen.hpp"
#include "platform/engine/SphereCollider.hpp"
#include "platform/engine/Transform.hpp"
#include "scene_fixture.hpp"

namespace tarvix::engine::test {
namespace {

using core::Vector3;

// Puts one camera with default settings on an 800 x 600 screen; the pixel positions expected in
// the tests depend on that size.
class CameraTest : public SceneTest {
protected:
    void SetUp() override {
        SceneTest::SetUp();
        Screen::SetSize(800, 600);
        object = core::MakeRef<GameObject>("camera");
        camera = object->AddComponent<Camera>();
    }
    void TearDown() override {
        // The screen size is static state that outlives the test, so it is set again here for the
        // tests that follow.
        Screen::SetSize(1080, 1920);
        SceneTest::TearDown();
    }

    core::Ref<GameObject> object;
    core::Ref<Camera> camera;
};

struct Placement {
    const char* name;
    bool orthographic;
    Vector3 position, euler;
};

class ProjectionTest : public CameraTest, public ::testing::WithParamInterface<Placement> {};

// The points are chosen in the camera's local space and moved into the world, so the same
// expectations hold for every placement. Screen z must equal local z, the depth along the view
// direction, for both kinds of projection.
TEST_P(ProjectionTest, WorldScreenAndViewportRoundTrips) {
    const Placement& p = GetParam();
    camera->SetOrthographic(p.orthographic);
    object->GetTransform()->SetPosition(p.position);
    object->GetTransform()->SetEulerAngles(p.euler);
    for (const Vector3& local : {Vector3(0, 0, 5), Vector3(1, -2, 10), Vector3(-3, 1, 2.5f)}) {
        Vector3 world = object->GetTransform()->TransformPoint(local);
        Vector3 screen = camera->WorldToScreenPoint(world);
        EXPECT_NEAR(screen.z, local.z, 1e-4);
        EXPECT_TRUE(Near(camera->ScreenToWorldPoint(screen), world, 1e-3f)) << local.x;
        EXPECT_TRUE(Near(camera->ViewportToWorldPoint(camera->WorldToViewportPoint(world)), world, 1e-3f));
    }
    // A point straight ahead lands in the middle of the viewport however the camera is turned, and
    // keeps its depth of 7.
    Vector3 centre = camera->WorldToViewportPoint(object->GetTransform()->TransformPoint({0, 0, 7}));
    EXPECT_TRUE(Near(centre, {0.5f, 0.5f, 7}));
    // Pixel (400, 300) is the centre of the 800 x 600 screen, so the ray must follow the camera's
    // forward direction. Its origin is expected 0.3 away from the camera, not at the camera's own
    // position.
    Ray ray = camera->ScreenPointToRay({400, 300, 0});
    EXPECT_TRUE(Near(ray.direction, object->GetTransform()->Forward()));
    EXPECT_NEAR(Vector3::Distance(ray.origin, p.position), 0.3f, 1e-4);
}

INSTANTIATE_TEST_SUITE_P(Placements, ProjectionTest,
                         ::testing::Values(Placement{"perspective", false, {0, 0, 0}, {0, 0, 0}},
                                           Placement{"perspectiveTurned", false, {1, 2, -3}, {10, 45, 5}},
                                           Placement{"orthographic", true, {0, 0, 0}, {0, 0, 0}},
                                           Placement{"orthographicTurned", true, {-2, 1, 4}, {0, 90, 0}}),
                         [](const auto& info) { return std::string(info.param.name); });

TEST_F(CameraTest, PerspectiveEdgesAndAPointBehindTheCamera) {
    // 60 degrees vertically: at distance 1 the top edge is tan(30 degrees) up.
    float top = std::tan(30.0f * 3.14159265f / 180.0f);
    // The tangent is about 0.577. That height maps to y = 600, so screen y counts upwards from the
    // bottom edge.
    EXPECT_TRUE(Near(camera->WorldToScreenPoint({0, top, 1}), {400, 600, 1}));
    // The view is wider than high by 800 / 600, so at distance 1 the right edge lies at about
    // 0.577 * 1.333 = 0.770.
    EXPECT_TRUE(Near(camera->WorldToViewportPoint({top * 800 / 600, 0, 1}), {1, 0.5f, 1}));
    // The negative z is what tells a point behind the camera from one in front of it.
    Vector3 behind = camera->WorldToScreenPoint({0, 0, -5});
    EXPECT_LT(behind.z, 0);
    // The camera now covers the right half of the screen, x from 400 to 800. The centre moves to x
    // = 600, and the aspect follows from the 400 x 600 part rather than from the whole screen.
    camera->SetViewportRect({0.5f, 0, 0.5f, 1});
    EXPECT_TRUE(Near(camera->WorldToScreenPoint({0, 0, 5}), {600, 300, 5}));
    EXPECT_FLOAT_EQ(camera->Aspect(), 400.0f / 600.0f);
}

TEST_F(CameraTest, MainIsTheFirstEnabledCamera) {
    EXPECT_EQ(Camera::Main(), camera.get());
    camera->SetEnabled(false);
    EXPECT_EQ(Camera::Main(), nullptr);
    // The camera is enabled again first, so that the null result below can only come from its
    // destruction.
    camera->SetEnabled(true);
    EngineObject::DestroyImmediate(object.get());
    EXPECT_EQ(Camera::Main(), nullptr);
}

// A box at z = 10 on layer 0, a sphere at z = 5 on layer 8, both on the z axis.
class RaycastTest : public SceneTest {
protected:
    void SetUp() override {
        SceneTest::SetUp();
        boxObject = core::MakeRef<GameObject>("box");
        boxObject->GetTransform()->SetPosition({0, 0, 10});
        // Turned about the y axis, the box shows a vertical edge to rays along z, while its top
        // stays flat at y = 1 for the ray from above.
        boxObject->GetTransform()->SetEulerAngles({0, 45, 0});
        box = boxObject->AddComponent<BoxCollider>();
        box->SetSize({2, 2, 2});
        sphereObject = core::MakeRef<GameObject>("sphere");
        sphereObject->GetTransform()->SetPosition({0, 0, 5});
        sphereObject->SetLayer(8);
        // The radius is left at its default, which has to be 0.5 for the expected hit at 5 - 0.5 =
        // 4.5.
        sphere = sphereObject->AddComponent<SphereCollider>();
    }

    core::Ref<GameObject> boxObject, sphereObject;
    core::Ref<BoxCollider> box;
    core::Ref<SphereCollider> sphere;
};

struct CastCase {
    const char* name;
    Ray ray;
    float maxDistance;
    int32_t mask;
    const char* hit;  // name of the object hit, "" for none
    float distance;
};

class RaycastCaseTest : public RaycastTest, public ::testing::WithParamInterface<CastCase> {};

TEST_P(RaycastCaseTest, NearestColliderInTheMaskWithinTheDistance) {
    const CastCase& c = GetParam();
    std::optional<core::RaycastHit> hit = Physics::Raycast(c.ray, c.maxDistance, c.mask);
    if (std::string(c.hit).empty()) {
        EXPECT_FALSE(hit.has_value());
        return;
    }
    ASSERT_TRUE(hit.has_value());
    EXPECT_EQ(static_cast<Collider&>(*hit->collider).Name(), c.hit);
    EXPECT_NEAR(hit->distance, c.distance, 1e-4);
    EXPECT_TRUE(Near(hit->point, c.ray.GetPoint(c.distance)));
}

// The edge stands half the diagonal of the 2 x 2 base in front of the centre: 10 - 1.414 = 8.586.
const float kBoxNear = 10 - std::sqrt(2.0f);  // the box is turned 45 degrees: its edge faces the ray

// The mask holds one bit per layer: -1 takes all layers, 1 only layer 0 with the box, and 1 << 8
// only layer 8 with the sphere. In tooShort the ray ends at 4, just before the sphere's surface at
// 4.5. In missesSideways it runs at x = 3, past the turned box, which reaches only to x = 1.414.
INSTANTIATE_TEST_SUITE_P(
    Cases, RaycastCaseTest,
    ::testing::Values(
        CastCase{"sphereFirst", Ray({0, 0, 0}, {0, 0, 1}), Physics::kInfinity, -1, "sphere", 4.5f},
        CastCase{"sphereMaskedOut", Ray({0, 0, 0}, {0, 0, 1}), Physics::kInfinity, 1, "box", kBoxNear},
        CastCase{"onlySphereLayer", Ray({0, 0, 0}, {0, 0, 1}), Physics::kInfinity, 1 << 8, "sphere", 4.5f},
        CastCase{"tooShort", Ray({0, 0, 0}, {0, 0, 1}), 4, -1, "", 0},
        CastCase{"missesSideways", Ray({3, 0, 0}, {0, 0, 1}), Physics::kInfinity, -1, "", 0},
        CastCase{"fromAbove", Ray({0, 10, 10}, {0, -1, 0}), Physics::kInfinity, -1, "box", 9},
        CastCase{"pointingAway", Ray({0, 0, 0}, {0, 0, -1}), Physics::kInfinity, -1, "", 0}),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(RaycastTest, DisabledCollidersAndInactiveObjectsAreSkippedAndAllHitsSorted) {
    Ray ray({0, 0, 0}, {0, 0, 1});
    auto all = Physics::RaycastAll(ray);
    ASSERT_EQ(all.size(), 2u);
    // The box was created first, so the results have to be sorted by distance for the sphere to
    // lead.
    EXPECT_LT(all[0].distance, all[1].distance);
    sphere->SetEnabled(false);
    EXPECT_EQ(Physics::RaycastAll(ray).size(), 1u);
    // The box collider itself stays enabled; its inactive object alone must take it out of the
    // cast.
    boxObject->SetActive(false);
    EXPECT_FALSE(Physics::Raycast(ray).has_value());
    sphere->SetEnabled(true);
    // The box is still inactive and the sphere is enabled again, so only the layer can explain the
    // miss.
    sphereObject->SetLayer(2);  // skipped by the default mask
    EXPECT_FALSE(Physics::Raycast(ray).has_value());
}

}  // namespace
}  // namespace tarvix::engine::test
