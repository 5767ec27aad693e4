// Utility library: sorting-order synchronisation and screen positions over UI canvases.
#include "platform/engine/Camera.hpp"
#include "platform/engine/RectTransform.hpp"
#include "platform/uikit/Canvas.hpp"
#include "shell_fixture.hpp"

namespace tarvix::shell::testing {
namespace {

// Stands in for the world presentation's sorting-order offsetter.
class Offsetter final : public engine::ScriptBehaviour {
    TARVIX_OBJECT(Offsetter)

public:
    // Starts at a value that none of the expected orders has, so an offsetter that was not reached
    // shows up.
    int32_t order = -1;
};
TARVIX_DEFINE_TYPE(Offsetter, "Offsetter", engine::ScriptBehaviour)

class UtilCanvasTest : public ShellFixture {
protected:
    void SetUp() override {
        ShellFixture::SetUp();
        // The hook pairs a component type with a setter. The cast relies on the setter being
        // called only with components of that type.
        Util::SetSortingOrderHook({&Offsetter::StaticType(), [](engine::Component& c, int32_t order) {
                                       static_cast<Offsetter&>(c).order = order;
                                   }});
    }
    void TearDown() override {
        // The hook is set on Util itself and not on an object of this test, so it is emptied here
        // before the layers are reset.
        Util::SetSortingOrderHook({});
        ShellFixture::TearDown();
    }
    engine::GameObject* node(const std::string& name, engine::GameObject* parent) {
        auto object = core::MakeRef<engine::GameObject>(name);
        if (parent) object->GetTransform()->SetParent(parent->GetTransform(), false);
        // The local reference ends here, so the returned pointer relies on the engine to keep the
        // object alive.
        return object.get();
    }
    uikit::Canvas* canvas(engine::GameObject* object, int32_t order) {
        auto* c = object->AddComponent<uikit::Canvas>().get();
        c->SetOverrideSorting(true);
        c->SetSortingOrder(order);
        return c;
    }
};

TEST_F(UtilCanvasTest, SyncLayerTakesTheHundredsFromTheParentCanvas) {
    engine::GameObject* root = node("root", nullptr);
    canvas(root, 1234);
    engine::GameObject* panel = node("panel", root);
    engine::GameObject* a = node("a", panel);
    engine::GameObject* b = node("b", panel);
    engine::GameObject* c = node("c", b);
    uikit::Canvas* ca = canvas(a, 5);
    uikit::Canvas* cb = canvas(b, 105);
    uikit::Canvas* cc = canvas(c, 99);
    // Turned off before the call, with the offsetter below it, to show that the walk also enters
    // inactive branches.
    c->SetActive(false);
    auto* offsetter = node("fx", c)->AddComponent<Offsetter>().get();
    // The parent's 1234 gives the hundreds, 1200, and each canvas keeps its own last two digits: 5
    // becomes 1205 and 99 becomes 1299. The 105 also becomes 1205, because its own hundred is
    // dropped.
    Util::SyncLayer(panel, 0, true);
    EXPECT_EQ(ca->SortingOrder(), 1205);
    EXPECT_EQ(cb->SortingOrder(), 1205);
    EXPECT_EQ(cc->SortingOrder(), 1299) << "inactive canvases too";
    EXPECT_EQ(offsetter->order, 1299) << "the offsetter follows its nearest canvas";
}

TEST_F(UtilCanvasTest, SyncLayerWithoutACanvasAboveUsesTheLayer) {
    engine::GameObject* alone = node("alone", nullptr);
    uikit::Canvas* own = canvas(alone, 42);
    // The canvas on the object itself does not count as one above it, so the layer is the base:
    // 300 + 42 = 342.
    Util::SyncLayer(alone, 300, true);
    EXPECT_EQ(own->SortingOrder(), 342);
    // A null object is accepted and nothing happens.
    Util::SyncLayer(static_cast<engine::GameObject*>(nullptr), 1, true);
}

TEST_F(UtilCanvasTest, ScreenPositionOnAnOverlayCanvas) {
    auto cameraObject = core::MakeRef<engine::GameObject>("cam");
    // Moves the camera away from the origin, as the point projected below is the origin itself.
    cameraObject->GetTransform()->SetPosition({0, 0, -10});
    auto* camera = cameraObject->AddComponent<engine::Camera>().get();
    engine::GameObject* root = node("overlay", nullptr);
    // No render mode is set, so this case rests on the canvas's default.
    auto* overlay = root->AddComponent<uikit::Canvas>().get();
    auto* target = node("target", root)->AddComponent<engine::RectTransform>().get();
    const core::Vector3 screen = camera->WorldToScreenPoint({0, 0, 0});
    // On this canvas the result should equal the camera's screen point, so the projection gives
    // the expected x and y.
    const core::Vector3 placed = Util::CalculateScreenPosition({0, 0, 0}, camera, overlay, target);
    EXPECT_NEAR(placed.x, screen.x, 1e-3);
    EXPECT_NEAR(placed.y, screen.y, 1e-3);
    float rx, ry, rz;
    // The variant takes and returns plain floats, and must agree with the vector form.
    Util::CalculateScreenPositionEx(0, 0, 0, camera, overlay, target, rx, ry, rz);
    EXPECT_NEAR(rx, placed.x, 1e-4);
}

}  // namespace
}  // namespace tarvix::shell::testing
