// The UI model: canvases, scaling, ray casts through canvases and cameras, pointer events, controls,
// point conversions and templates.
#include <gmock/gmock.h>

#include <algorithm>
#include <cmath>
#include <memory>
#include <string>
#include <vector>

#include "platform/engine/Clock.hpp"
#include "platform/engine/FrameLoop.hpp"
#include "platform/engine/ObjectTemplate.hpp"
#include "platform/engine/Screen.hpp"
#include "platform/engine/detail/EngineType.hpp"
#include "platform/uikit/Button.hpp"
#include "platform/uikit/Canvas.hpp"
#include "platform/uikit/CanvasScaler.hpp"
#include "platform/uikit/EventSystem.hpp"
#include "platform/uikit/Image.hpp"
#include "platform/uikit/RectTransformUtility.hpp"
#include "platform/uikit/Slider.hpp"
#include "platform/uikit/Text.hpp"

namespace tarvix::uikit {

// Journals every pointer event it gets as "<object>.<kind>".
class PointerRecorder final : public engine::Behaviour, public PointerHandler {
    TARVIX_OBJECT(PointerRecorder)

public:
    // One journal for all recorders, so a test sees the order of events across objects and not
    // just within one.
    static std::vector<std::string>& Journal() {
        static std::vector<std::string> journal;
        return journal;
    }
    // A disabled or inactive recorder refuses every kind and so leaves no trace in the journal.
    bool HandlesPointer(PointerEventKind) const override { return IsActiveAndEnabled(); }
    void OnPointerEvent(PointerEventKind kind, PointerEventData&) override {
        Journal().push_back(Name() + "." + *core::TypeOf<PointerEventKind>().EnumName(int64_t(kind)));
    }
};

TARVIX_DEFINE_ENGINE_TYPE(PointerRecorder, "Tests.PointerRecorder", engine::Behaviour)

// Destroys a given object when the pointer enters, and notes the camera its press reports.
class EnterDestroyer final : public engine::Behaviour, public PointerHandler {
    TARVIX_OBJECT(EnterDestroyer)

public:
    // Holds a reference beyond the object's destruction, so the test has to clear it afterwards.
    core::Ref<engine::GameObject> victim;
    bool pressed = false;
    bool pressCameraAlive = false;
    bool HandlesPointer(PointerEventKind) const override { return IsActiveAndEnabled(); }
    void OnPointerEvent(PointerEventKind kind, PointerEventData& data) override {
        // Enter comes before Down within one press, so the victim is already gone when the Down
        // below is handled.
        if (kind == PointerEventKind::Enter) engine::EngineObject::DestroyImmediate(victim.get());
        if (kind != PointerEventKind::Down) return;
        // Noted separately, because a false pressCameraAlive could otherwise also mean that no
        // Down arrived.
        pressed = true;
        pressCameraAlive = engine::EngineObject::IsAlive(data.pressEventCamera.get());
    }
};

TARVIX_DEFINE_ENGINE_TYPE(EnterDestroyer, "Tests.EnterDestroyer", engine::Behaviour)

namespace {

using core::Vector2;
using ::testing::ElementsAre;

// Gives each test a fresh engine, an 800 x 600 screen and an event system driven by hand. On an
// unscaled canvas the centre is screen point (400, 300) and one canvas unit is one pixel, which
// the screen points in the tests rely on.
class UiTest : public ::testing::Test {
protected:
    void SetUp() override {
        engine::FrameLoop::Reset(clock);
        engine::Screen::SetSize(800, 600);
        // The journal is static and would otherwise still hold the events of the test before.
        PointerRecorder::Journal().clear();
        auto object = core::MakeRef<engine::GameObject>("EventSystem");
        events = object->AddComponent<EventSystem>();
        // Leaves the pointer to the tests' ProcessPointer calls.
        events->SetUseEngineInput(false);
    }
    void TearDown() override {
        engine::FrameLoop::Reset();
        engine::Screen::SetSize(1080, 1920);
    }

    core::Ref<Canvas> MakeCanvas(const std::string& name, int32_t order) {
        auto object = core::MakeRef<engine::GameObject>(name);
        auto canvas = object->AddComponent<Canvas>();
        canvas->SetSortingOrder(order);
        return canvas;
    }
    // A 200 x 100 rectangle centred at `centre` (canvas units from the canvas centre).
    template <class T>
    core::Ref<T> MakeWidget(Canvas& canvas, const std::string& name, Vector2 centre) {
        // On an unscaled canvas a widget at {50, 0} covers screen x 350 to 550 and y 250 to 350.
        auto object = core::MakeRef<engine::GameObject>(name);
        object->AddComponent<engine::RectTransform>();
        object->GetTransform()->SetParent(canvas.GetTransform(), false);
        auto widget = object->AddComponent<T>();
        // The cast holds because the RectTransform added above is the object's transform.
        auto* rect = static_cast<engine::RectTransform*>(object->GetTransform());
        rect->SetSizeDelta({200, 100});
        rect->SetAnchoredPosition(centre);
        return widget;
    }
    std::vector<std::string> TakeJournal() {
        std::vector<std::string> journal;
        // The swap empties the shared journal, so each check sees only what happened since the
        // last one.
        journal.swap(PointerRecorder::Journal());
        return journal;
    }
    void Tap(Vector2 at) {
        // The press also moves the pointer to the point, so Enter and Exit come from this call.
        // After the release the pointer stays there, and a later tap elsewhere starts by leaving
        // that object.
        events->ProcessPointer(at, true);
        events->ProcessPointer(at, false);
    }

    std::shared_ptr<engine::ManualClock> clock = std::make_shared<engine::ManualClock>();
    core::Ref<EventSystem> events;
};

TEST_F(UiTest, TheTopmostTargetOfTwoCanvasesTakesTheClick) {
    auto low = MakeCanvas("low", 0);
    auto high = MakeCanvas("high", 5);
    int lowClicks = 0, highClicks = 0;
    MakeWidget<Image>(*low, "lowImage", {0, 0})
        ->GetGameObject()
        ->AddComponent<Button>()
        ->OnClick()
        .AddListener([&] { ++lowClicks; });
    MakeWidget<Image>(*high, "highImage", {50, 0})
        ->GetGameObject()
        ->AddComponent<Button>()
        ->OnClick()
        .AddListener([&] { ++highClicks; });
    Tap({450, 300});  // inside both
    EXPECT_EQ(highClicks, 1);
    EXPECT_EQ(lowClicks, 0);
    // The high image starts at x 350, so 320 lies on the low one alone.
    Tap({320, 300});  // only the low one
    EXPECT_EQ(lowClicks, 1);
    // Below the low canvas's 0, so the same point now finds the other image on top.
    high->SetSortingOrder(-1);
    Tap({450, 300});
    EXPECT_EQ(lowClicks, 2);
    EXPECT_EQ(highClicks, 1);
    // Lists every target under the point, topmost first, including the covered one that gets no
    // click.
    auto results = events->RaycastAll({450, 300});
    ASSERT_EQ(results.size(), 2u);
    EXPECT_EQ(results[0].gameObject->Name(), "lowImage");
}

TEST_F(UiTest, LaterSiblingsAreOnTopAndNonTargetsAreSkipped) {
    auto canvas = MakeCanvas("canvas", 0);
    MakeWidget<Image>(*canvas, "back", {0, 0})->GetGameObject()->AddComponent<PointerRecorder>();
    auto front = MakeWidget<Image>(*canvas, "front", {0, 0});
    front->GetGameObject()->AddComponent<PointerRecorder>();
    MakeWidget<Text>(*canvas, "label", {0, 0});  // text is no target by default
    Tap({400, 300});
    EXPECT_THAT(TakeJournal(),
                ElementsAre("front.Enter", "front.Down", "front.PotentialDrag", "front.Up", "front.Click"));
    // The pointer is still over the front image from the first tap, so the next one must leave it
    // before it enters the image behind.
    front->SetRaycastTarget(false);
    Tap({400, 300});
    EXPECT_THAT(TakeJournal(), ElementsAre("front.Exit", "back.Enter", "back.Down", "back.PotentialDrag",
                                           "back.Up", "back.Click"));
}

TEST_F(UiTest, EventsBubbleToTheNearestHandlerAndDragsReplaceTheClick) {
    auto canvas = MakeCanvas("canvas", 0);
    auto panel = MakeWidget<Image>(*canvas, "panel", {0, 0});
    panel->GetGameObject()->AddComponent<PointerRecorder>();
    auto icon = MakeWidget<Image>(*canvas, "icon", {0, 0});
    // Its local position {0, 0} is kept, so the icon covers the panel's centre and takes the hit,
    // while the events go up to the panel's recorder.
    icon->GetTransform()->SetParent(panel->GetTransform(), false);  // no handler of its own
    events->ProcessPointer({400, 300}, true);
    events->ProcessPointer({405, 300}, true);  // within the threshold
    // 30 pixels from the press is beyond the threshold, and this one step brings both BeginDrag
    // and Drag; the 5 pixels before it brought neither.
    events->ProcessPointer({430, 300}, true);
    // The canvas ends at x 800, so the panel gets its Exit. Up and EndDrag still go to it, because
    // it took the press and the drag.
    events->ProcessPointer({900, 300}, false);  // released off the canvas
    EXPECT_THAT(TakeJournal(),
                ElementsAre("panel.Enter", "panel.Down", "panel.PotentialDrag", "panel.BeginDrag",
                            "panel.Drag", "panel.Exit", "panel.Up", "panel.EndDrag"));
    events->ProcessPointer({400, 300}, true);
    events->ProcessPointer({900, 300}, true);
    events->ProcessPointer({400, 300}, false);  // back over it, but dragged: no click
    auto journal = TakeJournal();
    EXPECT_EQ(std::count(journal.begin(), journal.end(), "panel.Click"), 0);
}

TEST_F(UiTest, ScalerMatchesWidthOrHeight) {
    auto canvas = MakeCanvas("canvas", 0);
    auto scaler = canvas->GetGameObject()->AddComponent<CanvasScaler>();
    scaler->SetUiScaleMode(ScaleMode::ScaleWithScreenSize);
    scaler->SetReferenceResolution({400, 600});  // screen 800 x 600: width ratio 2, height ratio 1
    struct Case {
        float match, factor;
    };
    // The ratios are mixed on a logarithmic scale: halfway between 2 and 1 is the square root of
    // 2, about 1.414, not the mean 1.5.
    for (Case c : {Case{0, 2}, Case{1, 1}, Case{0.5f, std::sqrt(2.0f)}}) {
        scaler->SetMatchWidthOrHeight(c.match);
        // Applies the new match at once, without stepping a frame.
        canvas->Refresh();
        EXPECT_NEAR(canvas->ScaleFactor(), c.factor, 1e-5) << c.match;
        // The canvas measures itself in scaled units: at factor 2 it is 400 wide, and 400 x 2
        // gives the screen's 800 again.
        EXPECT_NEAR(canvas->Rect()->GetRect().width * c.factor, 800, 1e-2);
    }
}

TEST_F(UiTest, CameraCanvasesConvertPointsThroughTheirCamera) {
    auto eye = core::MakeRef<engine::GameObject>("UICamera");
    auto camera = eye->AddComponent<engine::Camera>();
    camera->SetOrthographic(true);
    auto canvas = MakeCanvas("canvas", 0);
    canvas->SetRenderMode(RenderMode::ScreenSpaceCamera);
    canvas->SetWorldCamera(camera.get());
    auto button = MakeWidget<Image>(*canvas, "button", {100, 0});
    button->GetGameObject()->AddComponent<PointerRecorder>();
    canvas->Refresh();
    Vector2 centre = RectTransformUtility::WorldToScreenPoint(camera.get(), button->Rect()->Position());
    // The canvas centre at 400 plus the button's offset of 100.
    EXPECT_NEAR(centre.x, 500, 1e-2);
    EXPECT_NEAR(centre.y, 300, 1e-2);
    Vector2 local;
    ASSERT_TRUE(RectTransformUtility::ScreenPointToLocalPointInRectangle(*button->Rect(), {550, 320},
                                                                         camera.get(), local));
    // Local points count from the rectangle's centre here: (550, 320) less (500, 300) is (50, 20).
    EXPECT_NEAR(local.x, 50, 1e-2);
    EXPECT_NEAR(local.y, 20, 1e-2);
    Tap({550, 320});
    EXPECT_THAT(TakeJournal(), ElementsAre("button.Enter", "button.Down", "button.PotentialDrag", "button.Up",
                                           "button.Click"));
    // The button covers x 400 to 600, so this tap misses it, and the one event left is the Exit
    // from the tap before.
    Tap({350, 300});
    EXPECT_THAT(TakeJournal(), ElementsAre("button.Exit"));
}

TEST_F(UiTest, AnEnterHandlerMayDestroyTheEventCamera) {
    auto canvas = MakeCanvas("canvas", 0);
    canvas->SetRenderMode(RenderMode::ScreenSpaceCamera);
    auto button = MakeWidget<Image>(*canvas, "button", {0, 0});
    auto destroyer = button->GetGameObject()->AddComponent<EnterDestroyer>();
    {
        // The test's own references to the camera end with this block, and the destroyer's victim
        // is the one it keeps.
        auto eye = core::MakeRef<engine::GameObject>("UICamera");
        auto camera = eye->AddComponent<engine::Camera>();
        camera->SetOrthographic(true);
        eye->GetTransform()->SetPosition({0, 0, -10});
        destroyer->victim = eye;
    }
    canvas->SetRenderMode(RenderMode::WorldSpace);
    canvas->Rect()->SetSizeDelta({800, 600});
    // This single call delivers both Enter and Down. The first destroys the camera, so the second
    // must be delivered without relying on that camera still being alive.
    events->ProcessPointer({400, 300}, true);
    // Drops the last reference the test holds to the destroyed camera.
    destroyer->victim = nullptr;
    EXPECT_TRUE(destroyer->pressed);
    EXPECT_FALSE(destroyer->pressCameraAlive);
}

TEST_F(UiTest, SlidersFollowThePointerAndKeepTheirRange) {
    auto canvas = MakeCanvas("canvas", 0);
    auto slider = MakeWidget<Slider>(*canvas, "slider", {0, 0});
    slider->GetGameObject()->AddComponent<Image>();
    std::vector<float> values;
    slider->OnValueChanged().AddListener([&](float value) { values.push_back(value); });
    // The listener is already attached, and the list below holds only the two pointer values, so
    // raising the maximum reports no change.
    slider->SetMaxValue(10);
    // (450 - 300) / 200 = 0.75, and 0.75 of the range 0 to 10 is 7.5. The press alone sets the
    // value, before any drag.
    events->ProcessPointer({450, 300}, true);  // three quarters across 300..500
    events->ProcessPointer({500, 300}, true);
    // Released where the pointer already was, so the 10 is not reported twice.
    events->ProcessPointer({500, 300}, false);
    EXPECT_THAT(values, ElementsAre(7.5f, 10.0f));
    slider->SetWholeNumbers(true);
    slider->SetValue(3.4f);
    EXPECT_EQ(slider->Value(), 3.0f);
    // Below the range, so the value stops at the minimum, 0.
    slider->SetValue(-5);
    EXPECT_EQ(slider->Value(), 0.0f);
    slider->SetInteractable(false);
    // The point that gave 7.5 before now changes nothing, since the slider no longer takes input.
    Tap({450, 300});
    EXPECT_EQ(slider->Value(), 0.0f);
}

TEST_F(UiTest, TemplatesDeclareUiComponents) {
    // Indentation sets the nesting: Label and Go are children of Root, and each component line
    // belongs to the object above it. The key=value pairs set that component's properties.
    auto tmpl = engine::ObjectTemplate::Parse(
        "object Root\n  component Canvas sortingOrder=3\n  object Label\n    component Text text=hello "
        "fontSize=20 raycastTarget=true\n  object Go\n    component Button interactable=false\n",
        "ui.tmpl");
    core::Ref<engine::GameObject> root = tmpl->Create();
    auto* canvas = root->GetComponent<Canvas>();
    ASSERT_NE(canvas, nullptr);
    EXPECT_EQ(canvas->SortingOrder(), 3);
    auto* text = root->GetTransform()->Find("Label")->GetGameObject()->GetComponent<Text>();
    EXPECT_EQ(text->GetText(), "hello");
    EXPECT_EQ(text->FontSize(), 20);
    // The template turns this on; text is no target by default, so the value must come from the
    // template.
    EXPECT_TRUE(text->RaycastTarget());
    // The template asks for no rectangle on Label, so adding the Text must have given the object
    // one.
    EXPECT_NE(dynamic_cast<engine::RectTransform*>(text->GetTransform()), nullptr);
    EXPECT_FALSE(root->GetTransform()->Find("Go")->GetGameObject()->GetComponent<Button>()->Interactable());
}

}  // namespace
}  // namespace tarvix::uikit

namespace tarvix::uikit {
namespace {

TEST_F(UiTest, EveryHandlerOfTheTakingObjectGetsTheEvent) {
    auto canvas = MakeCanvas("canvas", 0);
    auto image = MakeWidget<Image>(*canvas, "twice", {0, 0});
    image->GetGameObject()->AddComponent<PointerRecorder>();
    // Sits between the two enabled recorders: it must be passed over without keeping the event
    // from the third.
    image->GetGameObject()->AddComponent<PointerRecorder>()->SetEnabled(false);
    image->GetGameObject()->AddComponent<PointerRecorder>();
    Tap({400, 300});
    // Two entries for each kind, not three, and both recorders get one kind before the next kind
    // is sent.
    EXPECT_THAT(TakeJournal(),
                ElementsAre("twice.Enter", "twice.Enter", "twice.Down", "twice.Down", "twice.PotentialDrag",
                            "twice.PotentialDrag", "twice.Up", "twice.Up", "twice.Click", "twice.Click"));
}

TEST_F(UiTest, ASelectionLosesItselfToANewOneOrToAPressElsewhere) {
    auto canvas = MakeCanvas("canvas", 0);
    auto left = MakeWidget<Image>(*canvas, "left", {-200, 0});
    left->GetGameObject()->AddComponent<PointerRecorder>();
    auto child = MakeWidget<Image>(*canvas, "child", {-200, 0});
    // Keeps the child's place on the screen. Keeping the local -200 instead would add to the
    // parent's -200 and move it away from the point tapped below.
    child->GetTransform()->SetParent(left->GetTransform(), true);
    auto right = MakeWidget<Image>(*canvas, "right", {200, 0});
    right->GetGameObject()->AddComponent<PointerRecorder>();

    events->SetSelectedGameObject(left->GetGameObject());
    EXPECT_EQ(events->CurrentSelectedGameObject(), left->GetGameObject());
    events->SetSelectedGameObject(left->GetGameObject());  // the same: no deselect
    // The tap hits the child, whose parent is the selection, and a press within the selected
    // object does not end the selection.
    Tap({200, 300});                                       // on its child: kept
    EXPECT_EQ(events->CurrentSelectedGameObject(), left->GetGameObject());
    // Throws away the events of that tap, so the next check starts with the pointer leaving the
    // left image.
    TakeJournal();
    Tap({600, 300});
    // Deselect comes after the pointer has moved but before the Down, so the old selection is gone
    // by the time the new object handles its press.
    EXPECT_THAT(TakeJournal(), ElementsAre("left.Exit", "right.Enter", "left.Deselect", "right.Down",
                                           "right.PotentialDrag", "right.Up", "right.Click"));
    // The press ends the old selection without selecting the right image.
    EXPECT_EQ(events->CurrentSelectedGameObject(), nullptr);

    events->SetSelectedGameObject(right->GetGameObject());
    // The new selection replaces the old one directly, and the object losing it gets one Deselect.
    events->SetSelectedGameObject(left->GetGameObject());
    EXPECT_THAT(TakeJournal(), ElementsAre("right.Deselect"));
    engine::EngineObject::DestroyImmediate(left->GetGameObject());
    // A destroyed selection reads as null, although the test still holds a reference to one of its
    // components.
    EXPECT_EQ(events->CurrentSelectedGameObject(), nullptr);
    events->SetSelectedGameObject(nullptr);  // the destroyed selection gets nothing
    EXPECT_TRUE(TakeJournal().empty());

    auto inner = MakeWidget<Image>(*canvas, "inner", {200, 0});  // no handler of its own
    inner->GetTransform()->SetParent(right->GetTransform(), true);
    // The parent has a recorder and would write an entry if Deselect went up the hierarchy as
    // pointer events do.
    events->SetSelectedGameObject(inner->GetGameObject());
    events->SetSelectedGameObject(nullptr);
    EXPECT_TRUE(TakeJournal().empty()) << "the Deselect is the selected object's own, not its parent's";
}

}  // namespace
}  // namespace tarvix::uikit
