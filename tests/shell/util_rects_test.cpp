// Utility library: UI rectangles, camera views and containment through the UI camera.
#include "platform/core/Exception.hpp"
#include "platform/engine/Camera.hpp"
#include "platform/engine/RectTransform.hpp"
#include "platform/engine/Renderer.hpp"
#include "platform/engine/Screen.hpp"
#include "shell/anchors/LogicManager.hpp"
#include "shell_fixture.hpp"

namespace tarvix::shell::testing {
namespace {

using engine::RectTransform;

// Exercises the rectangle helpers of Util on live objects, then the two questions answered through
// a camera: whether a point is in view and whether one rectangle contains another. Each test
// builds its rectangles with rect() and makes the camera with uiCamera() where it needs one. The
// moment of that call matters, because Contains takes no camera argument and one test first asks
// it before a camera exists. A reset LogicManager and a fixed screen size give every test the same
// start.
class UtilRectsTest : public ShellFixture {
protected:
    void SetUp() override {
        ShellFixture::SetUp();
        LogicManager::Reset();
        // A square screen of fixed size keeps the camera tests independent of any size set before.
        engine::Screen::SetSize(1000, 1000);
    }
    // A UI rectangle of the given world size with its centre at (x, y, 0), facing the camera.
    RectTransform* rect(const std::string& name, float x, float y, float width, float height) {
        // Callers receive a plain pointer to the component and do not own the object behind it.
        auto object = core::MakeRef<engine::GameObject>(name);
        auto* r = object->AddComponent<RectTransform>().get();
        r->SetSizeDelta({width, height});
        r->SetPosition({x, y, 0});
        return r;
    }
    // "UICamera" ten units in front of the plane z = 0, looking at it.
    engine::Camera* uiCamera() {
        auto object = core::MakeRef<engine::GameObject>("UICamera");
        object->GetTransform()->SetPosition({0, 0, -10});
        return object->AddComponent<engine::Camera>().get();
    }
};

// One rectangle goes through the presets in turn, each overwriting what the one before left, so
// the steps cannot be reordered freely. x, y and z are output variables that each getter fills
// anew.
TEST_F(UtilRectsTest, ParkingAndPresets) {
    RectTransform* r = rect("panel", 0, 0, 10, 10);
    Util::SetInvalidPos(r);
    EXPECT_FALSE(Util::IsValidPos(r));
    float x, y;
    Util::GetAnchoredPosition(r, x, y);
    EXPECT_EQ(x, 10000);
    // Sets the size to 30 by 40 and parks the rectangle in one call.
    Util::SetViewInvalid(r, 30, 40);
    Util::GetSizeDelta(r, x, y);
    // 30 + 40. This and the sums below check two or three numbers at once, so they would not
    // notice values that had changed places.
    EXPECT_EQ(x + y, 70);
    float z;
    Util::GetAnchoredPosition3D(r, x, y, z);
    // A parked rectangle has x at 10000, so a total of 20000 leaves 10000 for y and z together.
    EXPECT_EQ(x + y + z, 20000);
    // Stretches the rectangle over its parent: the upper anchors go to 1 and the lower offsets to
    // 0, as the two sums below show.
    Util::MatchRect(r);
    Util::GetAnchorMax(r, x, y);
    EXPECT_EQ(x + y, 2);
    Util::GetOffsetMin(r, x, y);
    EXPECT_EQ(x + y, 0);
    // The pivot moves to the middle of the left edge, (0, 0.5), so the anchored x of 12 is the
    // distance of that edge from its anchor.
    Util::LeftCenter(r, 12);
    Util::GetPivot(r, x, y);
    EXPECT_EQ(x, 0);
    EXPECT_EQ(y, 0.5f);
    Util::GetAnchoredPosition(r, x, y);
    EXPECT_EQ(x, 12);
    RectTransform* other = rect("other", 0, 0, 10, 10);
    // Gives the second rectangle a layout that differs from the first one's, so that the copy can
    // be seen.
    Util::Top(other);
    // The first argument is the target and the second the source: afterwards r has the top anchor
    // that was set on other.
    Util::CopyRect(r, other);
    Util::GetAnchorMin(r, x, y);
    EXPECT_EQ(y, 1);
    Util::SetSizeDelta(other, 7, 9);
    EXPECT_EQ(Util::GetRectWidth(other), 7);
    EXPECT_EQ(Util::GetRectHeight(other), 9);
    // A null rectangle raises an error and is not silently ignored.
    EXPECT_THROW(Util::Center(nullptr), core::Exception);
    auto plain = core::MakeRef<engine::GameObject>("plain");
    EXPECT_THROW(Util::SetViewValid(plain.get()), core::Exception) << "not a UI rectangle";
}

// The camera stands at z = -10 and looks towards larger z, so a point's depth is its z plus 10.
TEST_F(UtilRectsTest, PointsInsideTheCameraView) {
    engine::Camera* camera = uiCamera();
    struct Case {
        core::Vector3 point;
        bool inside;
        const char* what;
    };
    // The depths are 10 for the first point, -10 behind the camera, 0.1 before the near plane and
    // 5010 beyond the far one. The last point has a good depth of 10 but lies 100 to the side.
    const std::vector<Case> cases{{{0, 0, 0}, true, "in front"},
                                  {{0, 0, -20}, false, "behind the camera"},
                                  {{0, 0, -9.9f}, false, "before the near plane"},
                                  {{0, 0, 5000}, false, "beyond the far plane"},
                                  {{100, 0, 0}, false, "off to the side"}};
    for (const Case& c : cases) {
        EXPECT_EQ(Util::IsAPointInACamera(camera, c.point), c.inside) << c.what;
        // The overload that takes three numbers must agree with the one that takes a vector.
        EXPECT_EQ(Util::IsAPointInACamera(camera, c.point.x, c.point.y, c.point.z), c.inside) << c.what;
    }
}

TEST_F(UtilRectsTest, ContainsTellsWhichEdgeLeavesTheContainer) {
    // The container reaches from -2 to 2 in x and in y. The child is 0.5 high and stays at y = 0,
    // so only its left and right edges can leave.
    RectTransform* container = rect("container", 0, 0, 4, 4);
    RectTransform* child = rect("child", 0, 0, 1, 0.5f);
    // This has to run before uiCamera() below. The answer 0 stands both for "inside" and for
    // "cannot tell", so a caller cannot tell the two apart by the number.
    EXPECT_EQ(Util::Contains(container, child), 0) << "no UI camera: undecidable";
    uiCamera();
    struct Case {
        float x, width;
        int32_t expected;
        const char* what;
    };
    // 1 means that the left edge is outside and 2 that the right one is. At x = 1.8 with width 1
    // the right edge is at 2.3, past 2; at -1.8 the left edge is at -2.3. A width of 6 reaches
    // from -3 to 3, and then the left edge decides, giving 1.
    const std::vector<Case> cases{{0, 1, 0, "inside"},
                                  {1.8f, 1, 2, "right edge outside"},
                                  {-1.8f, 1, 1, "left edge outside"},
                                  {0, 6, 1, "both edges outside"}};
    for (const Case& c : cases) {
        // The one child is used again for every row, so both its size and its position are set
        // each time.
        child->SetSizeDelta({c.width, 0.5f});
        child->SetPosition({c.x, 0, 0});
        EXPECT_EQ(Util::Contains(container, child), c.expected) << c.what;
    }
    auto plain = core::MakeRef<engine::GameObject>("plain");
    EXPECT_EQ(Util::Contains(container, plain.get()), 0) << "a child without a UI rectangle";
}

// The layer goes to objects that carry a renderer, active or not. Here the root has none and keeps
// layer 0, while its inactive child has one and changes.
TEST_F(UtilRectsTest, SetRenderLayerReachesInactiveRenderers) {
    auto root = core::MakeRef<engine::GameObject>("root");
    auto hidden = core::MakeRef<engine::GameObject>("hidden");
    hidden->GetTransform()->SetParent(root->GetTransform());
    hidden->AddComponent<engine::Renderer>();
    // Deactivated before the call, since reaching inactive objects is the point of the check.
    hidden->SetActive(false);
    Util::SetRenderLayer(root.get(), 7);
    EXPECT_EQ(hidden->Layer(), 7);
    EXPECT_EQ(root->Layer(), 0) << "no renderer on the root";
}

}  // namespace
}  // namespace tarvix::shell::testing
