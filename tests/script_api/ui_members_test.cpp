// The script facade's UI and scene members: hierarchy searches, rectangle geometry through the UI
// camera, synthetic clicks, input validation and the animation shortcuts.
#include "helpers_fixture.hpp"
#include "platform/engine/Animation.hpp"
#include "platform/engine/Camera.hpp"
#include "platform/uikit/EventSystem.hpp"
#include "shell/pointer/TriggerListeners.hpp"

namespace tarvix::script_api {
namespace {

using UiMembers = testing::HelperFixture;

// Builds small object trees, publishes them as script globals, calls the facade's UI members from
// script and compares what they return or change. Geometry is chosen so that the expected numbers
// can be worked out by hand, with or without a UI camera in the scene. For clicks, a fixture
// attaches listeners that hand each event's type to a script function, whose record is then read
// and emptied.
core::Ref<engine::GameObject> child(engine::GameObject& parent, const std::string& name) {
    auto go = core::MakeRef<engine::GameObject>(name);
    go->GetTransform()->SetParent(parent.GetTransform(), false);
    return go;
}

TEST_F(UiMembers, HierarchySearchesTakeTheirOwnOrder) {
    // root { a { x (inactive, tagged deep) { y } }, x (tagged direct) }
    auto root = core::MakeRef<engine::GameObject>("root");
    auto a = child(*root, "a");
    auto deep = child(*a, "x");
    auto y = child(*deep, "y");
    auto direct = child(*root, "x");
    // With this object inactive, finding it and y beneath it shows that inactive objects neither
    // hide themselves nor their children.
    deep->SetActive(false);
    global("root", root);
    global("deep", deep);
    global("direct", direct);
    global("y", y);
    expectCases({
        // Depth first from the parent itself, inactive objects included.
        {"return Export2Lua.FindIncludeInactive(root, 'x') == deep", "true"},
        {"return Export2Lua.FindIncludeInactive(root, 'root') == root", "true"},
        {"return Export2Lua.FindIncludeInactive(root, 'y') == y", "true"},
        {"return Export2Lua.FindIncludeInactive(root, 'X')", "nil"},
        // The child look-up of each level comes before the levels below it.
        {"return Export2Lua.DeepFindChild(root, 'x') == direct", "true"},
        {"return Export2Lua.DeepFindChild(root, 'a/x/y') == y", "true"},
        {"return Export2Lua.DeepFindChild(root, 'y') == y", "true"},
        {"return Export2Lua.DeepFindChild(root, 'root')", "nil"},
        {"return Export2Lua.DeepFindChild(nil, 'x')", "error: DeepFindChild: the object is null"},
    });
}

TEST_F(UiMembers, RectangleSizeFromTheLocalCornersWhateverThePivot) {
    auto panel = core::MakeRef<engine::GameObject>("panel");
    auto* rect = static_cast<engine::RectTransform*>(panel->AddComponent<engine::RectTransform>().get());
    rect->SetSizeDelta({100, 60});
    global("panel", panel);
    global("plain", core::MakeRef<engine::GameObject>("plain"));
    struct Case {
        core::Vector2 pivot;
        const char* width;
        const char* height;
    };
    // The width is |x| of the left corner plus x of the right one: pivot 0.5 gives 50 + 50, pivot
    // 0 gives 0 + 100 and pivot 1 gives 100 + 0. The height follows in the same way.
    for (const Case& c : {Case{{0.5f, 0.5f}, "100", "60"}, Case{{0, 0.5f}, "100", "60"},
                          Case{{0, 0}, "100", "60"}, Case{{1, 1}, "100", "60"}}) {
        rect->SetPivot(c.pivot);
        EXPECT_EQ(run("return Export2Lua.GetRectTransformWidth(panel)"), c.width) << c.pivot.x;
        EXPECT_EQ(run("return Export2Lua.GetRectTransformHeight(panel)"), c.height) << c.pivot.y;
    }
    // A pivot left of the rectangle: |x| of the bottom-left corner plus x of the top-right one.
    rect->SetPivot({-0.5f, 0.5f});
    EXPECT_EQ(run("return Export2Lua.GetRectTransformWidth(panel)"), "200");
    expectCases({
        {"return Export2Lua.GetRectTransformWidth(plain)", "error: the object is no UI rectangle"},
        {"Export2Lua.SetPosByRectTranform(panel.transform, 12, -7)"
         " local p = panel.transform.anchoredPosition return p.x .. ',' .. p.y",
         "12,-7"},
    });
}

TEST_F(UiMembers, ConversionsThroughTheUiCamera) {
    // Has to run before the camera exists, as it checks the error for a missing one.
    expectCases(
        {{"return Export2Lua.UiWorldToScreen(0, 0, 0)", "error: UiWorldToScreen: the UI camera is null"}});
    auto cameraObject = core::MakeRef<engine::GameObject>("UICamera");
    auto* camera = cameraObject->AddComponent<engine::Camera>().get();
    camera->SetOrthographic(true);
    camera->SetOrthographicSize(5);
    cameraObject->GetTransform()->SetPosition({0, 0, -10});
    // Clears what the call without a camera may have left in the manager, so the new camera is
    // looked up.
    shell::LogicManager::Reset();
    // The screen point's z is the distance from the camera, 10 from z = -10 to the plane z = 0,
    // and the way back needs it to land on that plane. In the second case the Lua "and" chain
    // returns c.z only if both comparisons hold, otherwise false.
    expectCases({
        {"local s = Export2Lua.UiWorldToScreen(1, 2, 0)"
         " local w = Export2Lua.UiScreenToWorld(s.x, s.y, s.z)"
         " return string.format('%.3f %.3f %.3f', w.x, w.y, w.z)",
         "1.000 2.000 0.000"},
        {"local c = Export2Lua.UiWorldToScreen(0, 0, 0)"
         " return c.x == Engine.Screen.width / 2 and c.y == Engine.Screen.height / 2 and c.z",
         "10"},
    });
}

TEST_F(UiMembers, RectanglePointsAndChildVisibility) {
    // Without a UI camera the conversions take screen pixels as world units (an overlay canvas).
    auto parent = core::MakeRef<engine::GameObject>("parent");
    auto* parentRect =
        static_cast<engine::RectTransform*>(parent->AddComponent<engine::RectTransform>().get());
    parentRect->SetSizeDelta({200, 100});
    // The rectangle is centred here, spanning 200 to 400 across and 250 to 350 up. The point (310,
    // 280) is therefore (10, -20) in local terms.
    parentRect->SetPosition({300, 300, 0});
    auto inner = child(*parent, "inner");
    auto* innerRect = static_cast<engine::RectTransform*>(inner->AddComponent<engine::RectTransform>().get());
    innerRect->SetSizeDelta({50, 50});
    global("parent", parent);
    global("inner", inner);
    // For the child, the parent's local range is -100 to 100 across and -50 to 50 up. At x = -110
    // the child spans -135 to -85, so its right corners are inside. At x = -140 it ends at -115,
    // and at y = 90 it starts at 65, so no corner is inside.
    expectCases({
        {"local p = Export2Lua.UIScrenPointToLocalPointInRectangle(parent.transform, 310, 280)"
         " return p.x .. ',' .. p.y",
         "10,-20"},
        // Outside the rectangle the local point is still given.
        {"local p = Export2Lua.UIScrenPointToLocalPointInRectangle(parent.transform, 0, 300)"
         " return p.x .. ',' .. p.y",
         "-300,0"},
        {"return Export2Lua.ChildIsVisibleForRectTransform(parent, inner)", "true"},
        // Only the top-right corner inside.
        {"inner.transform.anchoredPosition = Engine.Vector2(-110, 0)"
         " return Export2Lua.ChildIsVisibleForRectTransform(parent, inner)",
         "true"},
        {"inner.transform.anchoredPosition = Engine.Vector2(-140, 0)"
         " return Export2Lua.ChildIsVisibleForRectTransform(parent, inner)",
         "false"},
        {"inner.transform.anchoredPosition = Engine.Vector2(0, 90)"
         " return Export2Lua.ChildIsVisibleForRectTransform(parent, inner)",
         "false"},
    });
}

TEST_F(UiMembers, ValidateInputRejectsHalvesOfSurrogatePairs) {
    struct Case {
        int code;
        const char* expected;
    };
    // The range 0xD800 to 0xDFFF gives 0, in both its high and low half. The neighbours 0xD7FF and
    // 0xE000 pass unchanged, which pins down both ends.
    for (const Case& c : {Case{'A', "65"}, Case{0x4E2D, "20013"}, Case{0xD83D, "0"}, Case{0xDBFF, "0"},
                          Case{0xDC00, "0"}, Case{0xDFFF, "0"}, Case{0xD7FF, "55295"}, Case{0xE000, "57344"}})
        EXPECT_EQ(run("return Export2Lua.ValidateInput('text', 2, " + std::to_string(c.code) + ")"),
                  c.expected)
            << c.code;
}

// Gives each click test a target object, an event system and a script function that appends each
// event's type to a list. A test attaches listeners first, then clicks and reads the list, so the
// text shows which events were sent and in what order.
class RayTargetClick : public testing::HelperFixture {
protected:
    void SetUp() override {
        HelperFixture::SetUp();
        target = core::MakeRef<engine::GameObject>("target");
        global("target", target);
        global("events", core::MakeRef<engine::GameObject>("events")->AddComponent<uikit::EventSystem>());
        ASSERT_TRUE(script("got = {} function record(data, type) got[#got + 1] = type end"));
    }
    // Adds a listener component of the given type to the target and routes its events to the
    // script function.
    template <class T>
    void listen() {
        auto* listener = target->AddComponent<T>().get();
        // The function's value is captured by copy, so the callback can still call it after this
        // method has returned.
        const core::Var record = state->getValue("record");
        listener->AddEventListener(shell::EventTriggerListener::Callback::FromFunction(
            [record](const core::Ref<engine::BaseEventData>& data, shell::PointerEventType type) {
                // The event type goes over as a plain integer, which is why the tests compare with
                // numbers as text.
                const core::Var args[2] = {core::Var(data), core::Var(static_cast<int32_t>(type))};
                core::Convert::FromVar<core::Ref<bridge::LuaFunction>>(record)->call(args);
            }));
    }
    // The list is emptied after reading, so a second click in the same test shows only its own
    // events.
    std::string clickAndRead() {
        return run(
            "Export2Lua.OnPointerClickRayTargetButton(1, 2, 3, target)"
            " local t = table.concat(got, ',') got = {} return t");
    }
    core::Ref<engine::GameObject> target;
};

TEST_F(RayTargetClick, OnlyADownListenerGetsADownEvent) {
    listen<shell::PointerDownEventTriggerListener>();
    EXPECT_EQ(clickAndRead(), "2");
}

TEST_F(RayTargetClick, TheClickListenerComesFirstAndSelectsTheObject) {
    // One click sends one event to the best listener present: with down and up it is the up event,
    // 3, and once a click listener is added it is the click event, 4, alone.
    listen<shell::PointerDownEventTriggerListener>();
    listen<shell::PointerUpEventTriggerListener>();
    EXPECT_EQ(clickAndRead(), "3");
    listen<shell::PointerClickEventTriggerListener>();
    EXPECT_EQ(clickAndRead(), "4");
    EXPECT_EQ(uikit::EventSystem::Current()->CurrentSelectedGameObject(), target.get());
}

TEST_F(RayTargetClick, TheCombinedListenerTakesAClick) {
    listen<shell::PointUpAndDownAndClickTriggerListener>();
    EXPECT_EQ(clickAndRead(), "4");
}

TEST_F(RayTargetClick, AnObjectWithoutListenersIsLeftAlone) {
    EXPECT_EQ(clickAndRead(), "");
    // The click must not add a listener of its own to an object that has none.
    EXPECT_EQ(target->GetComponents(shell::EventTriggerListener::StaticType()).size(), 0u);
    // A null target is passed over without an error.
    EXPECT_EQ(run("Export2Lua.OnPointerClickRayTargetButton(0, 0, 0, nil) return 'ok'"), "ok");
}

TEST_F(UiMembers, AnimationShortcutsPlayOnlyClipsTheComponentHas) {
    auto actor = core::MakeRef<engine::GameObject>("actor");
    auto* animation = actor->AddComponent<engine::Animation>().get();
    auto clip = core::MakeRef<engine::AnimationClip>("run", 2.0f);
    animation->AddClip(clip, "run");
    global("anim", core::Ref<engine::Animation>(animation));
    // The component has no clip named walk, so nothing may start.
    ASSERT_TRUE(script("Export2Lua.PlayAnima(anim, 'walk')"));
    EXPECT_FALSE(animation->IsPlaying());
    ASSERT_TRUE(script("Export2Lua.PlayAnima(anim, 'run')"));
    EXPECT_TRUE(animation->IsPlaying("run"));
    // Moves the clip well into its two seconds, so that a restart can be told from a clip left
    // running.
    frames(32);
    EXPECT_GT(animation->Time(), 0.4f);
    // Replaying an unknown clip must neither stop nor rewind the one that runs.
    ASSERT_TRUE(script("Export2Lua.RePlayAnimation(anim, 'walk')"));
    EXPECT_TRUE(animation->IsPlaying("run"));
    EXPECT_GT(animation->Time(), 0.4f);
    // For a known clip the time goes back to zero and it keeps playing; no frame is stepped in
    // between, so the time is exactly zero.
    ASSERT_TRUE(script("Export2Lua.RePlayAnimation(anim, 'run')"));
    EXPECT_TRUE(animation->IsPlaying("run"));
    EXPECT_EQ(animation->Time(), 0.0f);
    expectCases({{"Export2Lua.PlayAnima(nil, 'run')", "error: PlayAnima: the animation is null"}});
}

}  // namespace
}  // namespace tarvix::script_api
