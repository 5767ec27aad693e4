// The scroll view's drags, spring back, glide and normalized positions; the general event trigger; the
// pointer driver's touches; the component kinds found by their type names.
#include <gmock/gmock.h>

#include <memory>
#include <string>

#include "platform/core/Exception.hpp"
#include "platform/engine/Clock.hpp"
#include "platform/engine/FrameLoop.hpp"
#include "platform/engine/Screen.hpp"
#include "platform/engine/SpriteRenderer.hpp"
#include "platform/engine/Time.hpp"
#include "platform/engine/detail/EngineType.hpp"
#include "platform/uikit/Button.hpp"
#include "platform/uikit/Canvas.hpp"
#include "platform/uikit/EventSystem.hpp"
#include "platform/uikit/GeneralEventTrigger.hpp"
#include "platform/uikit/Image.hpp"
#include "platform/uikit/PointerDriver.hpp"
#include "platform/uikit/ScrollRect.hpp"
#include "platform/uikit/StandInComponents.hpp"

namespace tarvix::uikit {

// Hands every drag step on to the scroll view of its object a second time, as a component that
// passes events on to nested scroll views does.
class DragRelay final : public engine::Behaviour, public PointerHandler {
    TARVIX_OBJECT(DragRelay)

public:
    // Drag is the one kind taken, so the press, the drag's begin and its end are not doubled.
    bool HandlesPointer(PointerEventKind kind) const override { return kind == PointerEventKind::Drag; }
    void OnPointerEvent(PointerEventKind, PointerEventData& data) override {
        // Needs a ScrollRect on the same object, which the fixture's view has.
        GetGameObject()->GetComponent<ScrollRect>()->OnDrag(data);
    }
};

TARVIX_DEFINE_ENGINE_TYPE(DragRelay, "Tests.DragRelay", engine::Behaviour)

namespace {

using core::Vector2;
using engine::RectTransform;

constexpr int32_t kTouch = 0;
const Vector2 kCentre{400, 300};  // the screen point of the viewport's centre

// An 800 x 600 overlay canvas with a 200 x 200 scroll view at its centre over a 400 x 400 content.
class ScrollViewTest : public ::testing::Test {
protected:
    // The engine is reset before any object is made, so the scene belongs to the fresh loop. The
    // closing Step runs one frame over the finished scene before a test touches it.
    void SetUp() override {
        engine::FrameLoop::Reset(clock);
        engine::Screen::SetSize(800, 600);
        events = core::MakeRef<engine::GameObject>("EventSystem")->AddComponent<EventSystem>();
        // Pointers then come from the tests' own PointerDriver calls instead of the engine's
        // input.
        events->SetUseEngineInput(false);
        canvas = core::MakeRef<engine::GameObject>("canvas")->AddComponent<Canvas>();
        view = Rectangle("view", canvas->GetTransform(), {200, 200});
        // Gives a press something to hit, since the content has no graphic of its own.
        view->GetGameObject()->AddComponent<Image>();
        scroll = view->GetGameObject()->AddComponent<ScrollRect>();
        // The content is 200 larger than the view on each axis, 100 to either side of the centre.
        // Its anchored position can therefore run from -100 to 100 before an edge of the content
        // comes inside the view.
        content = Rectangle("content", view, {400, 400});
        scroll->SetContent(content);
        engine::FrameLoop::Step();
    }
    void TearDown() override {
        // The time scale and the screen size are global, and one test stops the time, so both are
        // put back for the tests that follow.
        engine::Time::SetTimeScale(1);
        engine::FrameLoop::Reset();
        engine::Screen::SetSize(1080, 1920);
    }

    RectTransform* Rectangle(const std::string& name, engine::Transform* parent, Vector2 size) {
        // The returned pointer is borrowed; this list holds the reference that keeps the object
        // for the length of the test.
        objects.push_back(core::MakeRef<engine::GameObject>(name));
        auto rect = objects.back()->AddComponent<RectTransform>();
        rect->SetParent(parent, false);
        rect->SetSizeDelta(size);
        return rect.get();
    }
    // Frames of `seconds` each.
    void Frames(int count, double seconds) {
        engine::FrameLoop::SetFrameTime(seconds);
        for (int i = 0; i < count; ++i) {
            // A manual clock stands still by itself, so it is moved by one frame's length before
            // each Step.
            clock->Advance(seconds);
            engine::FrameLoop::Step();
        }
    }
    float ContentX() const { return content->AnchoredPosition().x; }

    std::shared_ptr<engine::ManualClock> clock = std::make_shared<engine::ManualClock>();
    std::vector<core::Ref<engine::GameObject>> objects;
    core::Ref<EventSystem> events;
    core::Ref<Canvas> canvas;
    RectTransform* view = nullptr;
    core::Ref<ScrollRect> scroll;
    RectTransform* content = nullptr;
};

TEST_F(ScrollViewTest, ADragMovesTheContentByThePointersOffsetFromThePressOnce) {
    view->GetGameObject()->AddComponent<DragRelay>();  // every drag step arrives twice
    PointerDriver::Down(kTouch, kCentre);
    PointerDriver::Move(kTouch, {430, 300});
    // 430 - 400 = 30. The content is placed from where the press began, so the repeated step
    // changes nothing; adding up the steps would give 60.
    EXPECT_FLOAT_EQ(ContentX(), 30);
    PointerDriver::Move(kTouch, {450, 320});
    // Again measured from the press: 450 - 400 = 50, not 30 + 50.
    EXPECT_FLOAT_EQ(ContentX(), 50);
    EXPECT_FLOAT_EQ(content->AnchoredPosition().y, 20);
    PointerDriver::Up(kTouch, {450, 320});
}

TEST_F(ScrollViewTest, DisabledAxesAndClampedViewsKeepTheContentIn) {
    struct Case {
        const char* name;
        MovementType type;
        bool vertical;
        Vector2 to;
        Vector2 expected;
    };
    // All three drags start at (400, 300). The clamped one goes 300 right and stops at the edge,
    // 100. The unrestricted one moves the full 300 and -50. The last goes 50 right and 50 up, and
    // the upward part is dropped because the vertical axis is off.
    for (const Case& c : {Case{"clamped", MovementType::Clamped, true, {700, 300}, {100, 0}},
                          Case{"unrestricted", MovementType::Unrestricted, true, {700, 250}, {300, -50}},
                          Case{"horizontal only", MovementType::Unrestricted, false, {450, 350}, {50, 0}}}) {
        SCOPED_TRACE(c.name);
        // The loop shares one scroll view, so the content goes back to the centre before each
        // case.
        content->SetAnchoredPosition({0, 0});
        scroll->SetMovementType(c.type);
        scroll->SetVertical(c.vertical);
        PointerDriver::Down(kTouch, kCentre);
        // No Move comes first: the release itself carries the pointer to its new place and must
        // still apply the drag. No frame is stepped before the checks, so neither glide nor spring
        // can alter the result.
        PointerDriver::Up(kTouch, c.to);
        EXPECT_FLOAT_EQ(ContentX(), c.expected.x);
        EXPECT_FLOAT_EQ(content->AnchoredPosition().y, c.expected.y);
    }
}

TEST_F(ScrollViewTest, AnElasticViewFollowsPartlyAndSpringsBackAfterTheUpdatesOnUnscaledTime) {
    // The movement type is left as the view starts out; the values below hold only for an elastic
    // one.
    PointerDriver::Down(kTouch, kCentre);
    PointerDriver::Up(kTouch, {600, 300});  // 200 right: 100 beyond the left edge
    const float released = ContentX();
    // The content passes its edge at 100 but lags behind the pointer's 200, so the part beyond the
    // edge is damped.
    EXPECT_GT(released, 100);
    EXPECT_LT(released, 200);
    engine::Time::SetTimeScale(0);  // game time stands still; the view does not
    // One short frame brings the content only part of the way back, which tells a spring from a
    // jump to the edge.
    Frames(1, 0.02);
    EXPECT_LT(ContentX(), released);
    EXPECT_GT(ContentX(), 100);
    // Sixty frames make 1.2 seconds, enough for the spring to end exactly on the edge with no
    // speed left.
    Frames(60, 0.02);
    EXPECT_FLOAT_EQ(ContentX(), 100);
    EXPECT_FLOAT_EQ(scroll->Velocity().x, 0);
}

TEST_F(ScrollViewTest, AReleasedViewGlidesOnOnlyWithInertia) {
    for (bool inertia : {true, false}) {
        SCOPED_TRACE(inertia ? "inertia" : "none");
        content->SetAnchoredPosition({0, 0});
        // Without edges no clamp or spring can act, so movement after the release comes from
        // inertia alone.
        scroll->SetMovementType(MovementType::Unrestricted);
        scroll->SetInertia(inertia);
        PointerDriver::Down(kTouch, kCentre);
        for (int step = 1; step <= 5; ++step) {
            // 12 units in each 0.02 second frame is a speed of 600 units a second. The frames
            // between the moves matter, because a speed needs time to pass.
            PointerDriver::Move(kTouch, {400.f + 12 * step, 300});
            Frames(1, 0.02);
        }
        // The same point as the last Move, so the release adds no distance of its own.
        PointerDriver::Up(kTouch, {460, 300});
        const float released = ContentX();
        Frames(30, 0.02);
        if (inertia) {
            EXPECT_GT(ContentX(), released + 10);
        } else {
            // The drag's speed must not carry over: without inertia the content stays where it was
            // let go for all thirty frames.
            EXPECT_FLOAT_EQ(ContentX(), released);
        }
    }
}

TEST_F(ScrollViewTest, NormalizedPositionsReadAndMoveTheContent) {
    struct Case {
        float anchoredX;
        float normalized;
    };
    // The position maps as (100 - x) / 200: 100 gives 0, 0 gives 0.5 and -100 gives 1. The value
    // rises as the content moves left and shows its right end.
    for (const Case& c : {Case{100, 0}, Case{0, 0.5f}, Case{-100, 1}}) {
        SCOPED_TRACE(c.anchoredX);
        content->SetAnchoredPosition({c.anchoredX, 0});
        EXPECT_FLOAT_EQ(scroll->HorizontalNormalizedPosition(), c.normalized);
        // Moves the content off the expected place first, so the setter has to do the work for the
        // check to pass.
        content->SetAnchoredPosition({37, 0});
        scroll->SetHorizontalNormalizedPosition(c.normalized);
        EXPECT_FLOAT_EQ(ContentX(), c.anchoredX);
    }
    // On y, 0 is the bottom: the content moves up by 100 until the lower edges meet.
    scroll->SetNormalizedPosition({1, 0});
    EXPECT_FLOAT_EQ(ContentX(), -100);
    EXPECT_FLOAT_EQ(content->AnchoredPosition().y, 100);
    EXPECT_FLOAT_EQ(scroll->NormalizedPosition().y, 0);
}

TEST_F(ScrollViewTest, AGeneralEventTriggerBelowTheViewSwallowsItsDrags) {
    for (bool trigger : {false, true}) {
        SCOPED_TRACE(trigger ? "trigger" : "plain image");
        content->SetAnchoredPosition({0, 0});
        RectTransform* cell = Rectangle("cell", content, {50, 50});
        cell->GetGameObject()->AddComponent<Image>();
        if (trigger) cell->GetGameObject()->AddComponent<GeneralEventTrigger>();
        PointerDriver::Down(kTouch, kCentre);
        PointerDriver::Up(kTouch, {440, 300});
        // The cell is hit in both passes. With just an image the drag passes up to the scroll
        // view, which moves 440 - 400 = 40; with the trigger the cell takes it and the content
        // stays.
        EXPECT_FLOAT_EQ(ContentX(), trigger ? 0 : 40);
        // Removed at once, so that the next pass does not press on two stacked cells.
        engine::EngineObject::DestroyImmediate(cell->GetGameObject());
    }
}

TEST_F(ScrollViewTest, TouchesArePointersOfTheirOwn) {
    auto buttonAt = [&](const char* name, Vector2 centre, int& clicks) {
        RectTransform* rect = Rectangle(name, canvas->GetTransform(), {100, 100});
        // The position counts from the canvas centre, so -300 lies at screen x 100 and 300 at
        // screen x 700.
        rect->SetAnchoredPosition(centre);
        rect->GetGameObject()->AddComponent<Image>();
        rect->GetGameObject()->AddComponent<Button>()->OnClick().AddListener([&clicks] { ++clicks; });
    };
    int left = 0, right = 0;
    buttonAt("left", {-300, 0}, left);
    buttonAt("right", {300, 0}, right);
    PointerDriver::Down(0, {100, 300});
    // The second finger presses and lifts while the first is still down. Its click must reach the
    // right button without ending or clicking the first finger's press.
    PointerDriver::Down(1, {700, 300});
    PointerDriver::Up(1, {700, 300});
    EXPECT_EQ(right, 1);
    EXPECT_EQ(left, 0);
    EXPECT_TRUE(events->IsPointerPressed(0));
    EXPECT_FALSE(events->IsPointerPressed(1));
    PointerDriver::Up(0, {100, 300});
    EXPECT_EQ(left, 1);
    EXPECT_EQ(events->PointerOver(), nullptr);  // a lifted finger is over nothing
}

TEST_F(ScrollViewTest, ThePointerDriverNeedsAnEventSystem) {
    // A disabled event system no longer counts as the current one.
    events->SetEnabled(false);
    // Caught by hand because the test checks both the kind and the message, which EXPECT_THROW
    // does not look at.
    try {
        PointerDriver::Down(kTouch, kCentre);
        FAIL() << "no failure";
    } catch (const core::Exception& failure) {
        EXPECT_EQ(failure.Kind(), core::ExceptionKind::InvalidOperation);
        EXPECT_EQ(failure.Message(), "PointerDriver.Down: there is no current event system");
    }
}

TEST(ComponentKindTest, ViewsFindEveryKindByItsTypeName) {
    auto object = core::MakeRef<engine::GameObject>("kinds");
    object->AddComponent<RectTransform>();
    struct Case {
        const char* name;
        const core::Type& type;
    };
    for (const Case& c :
         {Case{"ScrollRect", ScrollRect::StaticType()}, Case{"InputField", InputField::StaticType()},
          Case{"Scrollbar", Scrollbar::StaticType()},
          Case{"ContentSizeFitter", ContentSizeFitter::StaticType()},
          Case{"ToggleGroup", ToggleGroup::StaticType()},
          Case{"SpriteRenderer", engine::SpriteRenderer::StaticType()}}) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(c.type.Name(), c.name);
        // The kinds pile up on one object, so each lookup by name must pick its own kind from
        // among those added before.
        core::Ref<engine::Component> added = object->AddComponent(c.name);
        ASSERT_TRUE(added);
        // Compares addresses: the name must lead to the very type object of the class, not to
        // another one with an equal name.
        EXPECT_EQ(&added->GetType(), &c.type);
        EXPECT_EQ(object->GetComponent(c.name), added.get());
    }
}

}  // namespace
}  // namespace tarvix::uikit
