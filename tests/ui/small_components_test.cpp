// The small components: a follower of a world target, the circular scroll view driven by touches,
// the one-shot placement, the field labels and the components' lookup by type name.
#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "platform/engine/Camera.hpp"
#include "platform/engine/Clock.hpp"
#include "platform/engine/FrameLoop.hpp"
#include "platform/engine/GameObject.hpp"
#include "platform/engine/Screen.hpp"
#include "platform/uikit/Canvas.hpp"
#include "platform/uikit/EventSystem.hpp"
#include "platform/uikit/Image.hpp"
#include "platform/uikit/PointerDriver.hpp"
#include "ui/UiLayer.hpp"
#include "ui/components/FollowUIUpdate.hpp"
#include "ui/components/LabelAttribute.hpp"
#include "ui/components/LuaAnimationCallBack.hpp"
#include "ui/components/ScrollCircle.hpp"
#include "ui/components/UpdateUIPosition.hpp"

namespace tarvix::ui {
namespace {

using core::Vector2;
using core::Vector3;
using engine::RectTransform;

constexpr int32_t kTouch = 0;
const Vector2 kCentre{400, 300};  // the screen's centre

// An 800 x 600 screen with a main camera at the origin looking along +z and an overlay canvas.
class SmallComponentsTest : public ::testing::Test {
protected:
    // The frame loop gets the test's clock before any object exists, and the screen size is set
    // before the canvas is created. Engine input is switched off so that the touches come from the
    // PointerDriver calls alone.
    void SetUp() override {
        Register();
        engine::FrameLoop::Reset(clock);
        engine::Screen::SetSize(800, 600);
        camera = Object("camera")->AddComponent<engine::Camera>();
        events = Object("EventSystem")->AddComponent<uikit::EventSystem>();
        events->SetUseEngineInput(false);
        canvas = Object("canvas")->AddComponent<uikit::Canvas>();
    }
    // The frame loop and the screen size are static and outlive the fixture, so both are put back
    // for the tests that follow.
    void TearDown() override {
        engine::FrameLoop::Reset();
        engine::Screen::SetSize(1080, 1920);
    }

    // The list keeps a reference to each object, so the raw pointer stays valid until the fixture
    // is destroyed. Growing the list moves the references, not the objects.
    engine::GameObject* Object(const std::string& name) {
        objects.push_back(core::MakeRef<engine::GameObject>(name));
        return objects.back().get();
    }
    // The parent is set without keeping the world position, so the rectangle keeps its local
    // placement under the new parent.
    RectTransform* Rectangle(const std::string& name, engine::Transform* parent, Vector2 size) {
        auto rect = Object(name)->AddComponent<RectTransform>();
        rect->SetParent(parent, false);
        rect->SetSizeDelta(size);
        return rect.get();
    }
    // The clock must advance before the step, or the frame would see no time pass. 1/64 s is exact
    // in binary, so repeated frames add up without rounding errors.
    void Frame() {
        clock->Advance(1.0 / 64);
        engine::FrameLoop::Step();
    }

    std::shared_ptr<engine::ManualClock> clock = std::make_shared<engine::ManualClock>();
    std::vector<core::Ref<engine::GameObject>> objects;
    core::Ref<engine::Camera> camera;
    core::Ref<uikit::EventSystem> events;
    core::Ref<uikit::Canvas> canvas;
};

// The follower writes the element's position once a frame, so each change of the target is
// followed by a Frame call before anything is checked.
TEST_F(SmallComponentsTest, AFollowerParksOffScreenWhileItsTargetIsBehindTheCamera) {
    RectTransform* plate = Rectangle("plate", canvas->GetTransform(), {50, 20});
    auto follow = plate->GetGameObject()->AddComponent<FollowUIUpdate>();
    EXPECT_EQ(follow->rectTransform.get(), plate);
    engine::Transform* target = Object("hero")->GetTransform();
    follow->mTarget = core::Ref<engine::Transform>(target);
    follow->mCanvas = canvas;
    follow->mBaseHeight = 2;
    struct Step {
        const char* name;
        Vector3 target;
        bool inView;
    };
    // The order matters: the third step starts from the parked position and shows that the element
    // returns once the target is in front of the camera again.
    for (const Step& s : {Step{"in front", {1, 0, 10}, true}, Step{"behind", {1, 0, -10}, false},
                          Step{"back in view", {-3, -1, 20}, true}}) {
        SCOPED_TRACE(s.name);
        target->SetPosition(s.target);
        Frame();
        if (s.inView) {
            // The base height of 2 is added to the target's y in world space, before the
            // projection: for the target (1, 0, 10) the projected point is (1, 2, 10). On the
            // overlay canvas the element's position is directly comparable with screen pixels.
            const Vector3 screen = camera->WorldToScreenPoint(s.target + Vector3(0, 2, 0));
            EXPECT_NEAR(plate->Position().x, screen.x, 1e-3);
            EXPECT_NEAR(plate->Position().y, screen.y, 1e-3);
        } else {
            // Parking sets the anchored position, not the world position, to a point far outside
            // the 800 x 600 screen.
            EXPECT_FLOAT_EQ(plate->AnchoredPosition().x, 10000);
            EXPECT_FLOAT_EQ(plate->AnchoredPosition().y, 10000);
        }
    }
    follow->mCanvas = nullptr;  // without a canvas the element stays where it is
    const Vector3 before = plate->Position();
    // Behind the camera the element would normally be parked, so an unchanged position shows that
    // the missing canvas stops that write too.
    target->SetPosition({1, 0, -10});
    Frame();
    EXPECT_EQ(plate->Position(), before);
}

TEST_F(SmallComponentsTest, AKnobDraggedByATouchStaysOnTheCircle) {
    RectTransform* pad = Rectangle("pad", canvas->GetTransform(), {200, 200});
    pad->GetGameObject()->AddComponent<uikit::Image>();
    auto stick = pad->GetGameObject()->AddComponent<ScrollCircle>();
    RectTransform* knob = Rectangle("knob", pad, {40, 40});
    stick->SetContent(knob);
    // Unrestricted movement and no inertia leave the circle as the only limit on the knob and keep
    // it from gliding on after a release.
    stick->SetMovementType(uikit::MovementType::Unrestricted);
    stick->SetInertia(false);
    // The radius is read after a first frame: half of the pad's 200 units gives 100.
    Frame();
    EXPECT_FLOAT_EQ(stick->mRadius, 100);
    struct Case {
        const char* name;
        Vector2 to;
        Vector2 expected;
    };
    // The expected offset is the touch minus the centre (400, 300), scaled back to length 100 when
    // it is longer. The diagonal drag gives (120, 160) with length 200, so it is halved to (60,
    // 80). (30, 40) has length 50 and stays, and so does (60, 80), which is exactly 100 long.
    for (const Case& c : {Case{"150 right", {550, 300}, {100, 0}}, Case{"inside", {430, 340}, {30, 40}},
                          Case{"on the circle", {460, 380}, {60, 80}}, Case{"diagonal", {520, 460}, {60, 80}},
                          Case{"down left", {100, 300}, {-100, 0}}}) {
        SCOPED_TRACE(c.name);
        // The knob goes back to the middle first, since a drag moves it relative to where it was
        // at the press.
        knob->SetAnchoredPosition({0, 0});
        uikit::PointerDriver::Down(kTouch, kCentre);
        uikit::PointerDriver::Move(kTouch, c.to);
        EXPECT_NEAR(knob->AnchoredPosition().x, c.expected.x, 1e-4);
        EXPECT_NEAR(knob->AnchoredPosition().y, c.expected.y, 1e-4);
        // The reported distance must match the knob's limited offset, not the longer way the
        // finger went. It is read before the release, while the drag is still on.
        const Vector3 distance = stick->ContentDistance();
        EXPECT_NEAR(distance.x, c.expected.x, 1e-4);
        EXPECT_NEAR(distance.y, c.expected.y, 1e-4);
        uikit::PointerDriver::Up(kTouch, c.to);
    }
}

TEST_F(SmallComponentsTest, PlacementRefusesWhatItCannotPlace) {
    engine::GameObject* hero = Object("hero");
    hero->GetTransform()->SetPosition({2, 1, 10});
    auto place = hero->AddComponent<UpdateUIPosition>();
    engine::Transform* icon = Object("icon")->GetTransform();
    auto plane = Object("plane")->AddComponent<RectTransform>();
    plane->SetPosition({0, 0, 5});
    // Restores every input of the placement, including the active state that one case switches
    // off. The icon returns to the origin so that any unwanted move shows up.
    auto arm = [&] {
        place->mImage = core::Ref<engine::Transform>(icon);
        place->mCamera = camera;
        place->mUICamera = camera;
        place->mRect = plane;
        place->mOffset = {3, 4};
        place->mIsStart = true;
        hero->SetActive(true);
        icon->SetPosition({0, 0, 0});
    };
    struct Case {
        const char* name;
        std::function<void()> spoil;
    };
    // Each case breaks exactly one condition after a full arm call, so a refusal can only come
    // from that condition. ExUpdate is called directly, so the inactive case tests the component's
    // own check and not whether the frame loop skips it.
    for (const Case& c : {Case{"not started", [&] { place->mIsStart = false; }},
                          Case{"its own transform",
                               [&] { place->mImage = core::Ref<engine::Transform>(hero->GetTransform()); }},
                          Case{"no camera", [&] { place->mCamera = nullptr; }},
                          Case{"no UI camera", [&] { place->mUICamera = nullptr; }},
                          Case{"no rectangle", [&] { place->mRect = nullptr; }},
                          Case{"no image", [&] { place->mImage = nullptr; }},
                          Case{"inactive", [&] { hero->SetActive(false); }}}) {
        SCOPED_TRACE(c.name);
        arm();
        c.spoil();
        place->ExUpdate();
        EXPECT_EQ(icon->Position(), Vector3(0, 0, 0));
        // This matters for the case where the image is the hero's own transform: a placement would
        // then move the hero and leave the icon untouched.
        EXPECT_EQ(hero->GetTransform()->Position(), Vector3(2, 1, 10));
    }
    // The counterpart to the refusals: with nothing spoiled the same setup must move the icon.
    // Without it, an ExUpdate that never did anything would pass all the cases above.
    arm();
    place->ExUpdate();  // half way along the view ray, shifted by the offset
    EXPECT_NEAR(icon->Position().x, 4, 1e-4);
    EXPECT_NEAR(icon->Position().y, 4.5, 1e-4);
    EXPECT_NEAR(icon->Position().z, 5, 1e-4);
}

TEST(LabelAttributeTest, ControlledFieldsAreIndentedAndRangesMarked) {
    struct Case {
        const char* name;
        LabelAttribute label;
        std::string text;
        std::string source;
        bool controlled;
        bool ranged;
        float min;
        float max;
    };
    // Naming a source field sets ctrlByParam and puts four spaces before the text; giving a range
    // sets condiction. The two are independent, so all four combinations are covered. Without a
    // range both limits are 0.
    for (const Case& c :
         {Case{"label", LabelAttribute("Speed"), "Speed", "", false, false, 0, 0},
          Case{"controlled", LabelAttribute("Speed", "useSpeed"), "    Speed", "useSpeed", true, false, 0, 0},
          Case{"controlled range", LabelAttribute("Speed", "useSpeed", -1, 2), "    Speed", "useSpeed", true,
               true, -1, 2},
          Case{"range", LabelAttribute("Speed", 0.5f, 4), "Speed", "", false, true, 0.5f, 4}}) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(c.label.Label, c.text);
        EXPECT_EQ(c.label.ConditionalSourceField, c.source);
        EXPECT_EQ(c.label.ctrlByParam, c.controlled);
        EXPECT_EQ(c.label.condiction, c.ranged);
        EXPECT_EQ(c.label.min, c.min);
        EXPECT_EQ(c.label.max, c.max);
    }
}

TEST_F(SmallComponentsTest, TheComponentsAreFoundByTypeName) {
    engine::GameObject* object = Object("holder");
    // All four components go on one object to which the test added nothing else, so creating them
    // by name must not depend on an animation, image or canvas being set up first. The lookup by
    // name must then return the very instance that was added.
    for (const char* name : {"LuaAnimationCallBack", "UpdateUIPosition", "FollowUIUpdate", "ScrollCircle"}) {
        SCOPED_TRACE(name);
        core::Ref<engine::Component> added = object->AddComponent(name);
        ASSERT_TRUE(added);
        EXPECT_EQ(added->GetType().Name(), name);
        EXPECT_EQ(object->GetComponent(name), added.get());
    }
}

}  // namespace
}  // namespace tarvix::ui
