// LuaHandle: script functions on the pointer listeners of scene objects, driven by the UI event
// system from a script.
#include "helpers_fixture.hpp"
#include "shell/pointer/EventTriggerListener.hpp"

namespace tarvix::script_api {
namespace {

// Lua functions are attached to scene objects through LuaHandle, and simulated pointer input then
// fires them. SetUp builds a canvas with one target image and defines two script helpers:
// `recorder` makes a handler that notes its name, event type and data class, and `tap` presses and
// releases at the screen centre and returns the notes. The tests compare that text and count the
// listener components left on the object.
class LuaHandleTest : public testing::HelperFixture {
protected:
    void SetUp() override {
        HelperFixture::SetUp();
        // Engine input is switched off so that only ProcessPointer moves the pointer. The 200 x
        // 100 target must lie under the screen centre for a tap to hit it. `tap` empties `got`
        // before returning, so each tap reports its own events only.
        ASSERT_TRUE(script(R"(
            events = Engine.GameObject('events'):AddComponent(Engine.EventSystems.EventSystem)
            events.useEngineInput = false
            local canvas = Engine.GameObject('canvas'):AddComponent(Engine.Canvas)
            target = Engine.GameObject('target', Engine.RectTransform)
            target.transform:SetParent(canvas.transform, false)
            target.transform.sizeDelta = Engine.Vector2(200, 100)
            target:AddComponent(Engine.UI.Image)
            handle = LuaHandle()
            got = {}
            function recorder(name)
                return function(data, type)
                    local kind = tostring(data):match('[%w]+$')
                    got[#got + 1] = name .. ':' .. type .. ':' .. kind
                end
            end
            function tap()
                local at = Engine.Vector2(Engine.Screen.width / 2, Engine.Screen.height / 2)
                events:ProcessPointer(at, true)
                events:ProcessPointer(at, false)
                local seen = table.concat(got, ' ')
                got = {}
                return seen
            end
        )"));
    }
    // The named object must exist, as the result of Find is used directly.
    size_t listenerCount(const std::string& name) {
        auto* go = engine::GameObject::Find(name);
        return go->GetComponents(shell::EventTriggerListener::StaticType()).size();
    }
};

// One tap produces type 2 for down, 3 for up and 4 for click. For each event f runs before g, the
// order in which they were added.
TEST_F(LuaHandleTest, HandlersRunInOrderWithTheEventDataAndType) {
    ASSERT_TRUE(
        script("handle:AddEventListener(target, 4, recorder('f')) handle:AddEventListener(target, 4, "
               "recorder('g'))"));
    // Down, up and click share one listener, so both handlers see all three.
    EXPECT_EQ(run("return tap()"),
              "f:2:PointerEventData g:2:PointerEventData f:3:PointerEventData g:3:PointerEventData "
              "f:4:PointerEventData g:4:PointerEventData");
    EXPECT_EQ(listenerCount("target"), 1u);
    EXPECT_THAT(logged(engine::LogType::Error), ::testing::IsEmpty());
}

TEST_F(LuaHandleTest, AFailingHandlerIsReportedAndTheOthersGoOn) {
    ASSERT_TRUE(
        script("handle:AddEventListener(target, 4, function() error('broken handler') end)"
               " handle:AddEventListener(target, 4, recorder('after'))"));
    EXPECT_EQ(run("return tap()"),
              "after:2:PointerEventData after:3:PointerEventData after:4:PointerEventData");
    EXPECT_EQ(run("return tap()"),
              "after:2:PointerEventData after:3:PointerEventData after:4:PointerEventData");
    // Two taps with three events each run the failing handler six times, and each run logs one
    // error. A failure does not take the handler off.
    EXPECT_THAT(
        logged(engine::LogType::Error),
        ::testing::AllOf(::testing::SizeIs(6), ::testing::Each(::testing::HasSubstr("broken handler"))));
}

// Types 2, 3 and 4 share one listener, so removing type 3 also clears handlers that were added
// under 2 or 4.
TEST_F(LuaHandleTest, RemovingTypeThreeClearsDownAndClickToo) {
    ASSERT_TRUE(
        script("handle:AddEventListener(target, 2, recorder('down'))"
               " handle:AddEventListener(target, 4, recorder('click'))"
               " handle:AddEventListener(target, 0, recorder('enter'))"));
    ASSERT_TRUE(script("handle:RemoveEventListener(target, 3)"));
    // The enter listener is another component and keeps its handler.
    EXPECT_EQ(run("return tap()"), "enter:0:PointerEventData");
}

TEST_F(LuaHandleTest, ClearingAndDestroyingEveryListenerOfAnObject) {
    ASSERT_TRUE(
        script("handle:AddEventListener(target, 4, recorder('click'))"
               " handle:AddEventListener(target, 0, recorder('enter'))"
               " handle:RemoveAllEventListener(target)"));
    EXPECT_EQ(run("return tap()"), "");
    // Clearing drops the handlers but leaves both components, the click one and the enter one, on
    // the object.
    EXPECT_EQ(listenerCount("target"), 2u);
    ASSERT_TRUE(script("handle:RemoveAllEventsByObject(target, false)"));
    // With false the components are destroyed later: both are still found until a frame has
    // passed. With true, as further down, they are gone at once.
    EXPECT_EQ(listenerCount("target"), 2u);
    frames(1);
    EXPECT_EQ(listenerCount("target"), 0u);
    ASSERT_TRUE(
        script("handle:AddEventListener(target, 13, recorder('begin')) "
               "handle:RemoveAllEventsByObject(target, true)"));
    EXPECT_EQ(listenerCount("target"), 0u);
}

TEST_F(LuaHandleTest, AHandlerMayDestroyItsOwnListenerOrObject) {
    // The first handler takes every listener off at the press; the second, kept by the same
    // listener, still runs for that press, and nothing runs after it.
    ASSERT_TRUE(
        script("handle:AddEventListener(target, 4, function(data, type) got[#got + 1] = 'drop:' .. type"
               " handle:RemoveAllEventsByObject(target, true) end)"
               " handle:AddEventListener(target, 4, recorder('next'))"));
    // Only the press is reported. The release and the click find no listener any more, although
    // the second handler still finished the press.
    EXPECT_EQ(run("return tap()"), "drop:2 next:2:PointerEventData");
    EXPECT_EQ(listenerCount("target"), 0u);
    EXPECT_EQ(run("return tap()"), "");
    // A click handler that destroys the object it serves.
    ASSERT_TRUE(
        script("handle:AddEventListener(target, 4, function(data, type) got[#got + 1] = 'gone:' .. type"
               " if type == 4 then Engine.Object.DestroyImmediate(target) end end)"));
    // The handler sees down and up first and destroys the target at type 4, while its own click
    // event is still being handled.
    EXPECT_EQ(run("return tap()"), "gone:2 gone:3 gone:4");
    EXPECT_EQ(engine::GameObject::Find("target"), nullptr);
    // Tapping where the target used to be must neither call a handler nor log an error.
    EXPECT_EQ(run("return tap()"), "");
    EXPECT_THAT(logged(engine::LogType::Error), ::testing::IsEmpty());
    EXPECT_THAT(logged(engine::LogType::Exception), ::testing::IsEmpty());
}

// A nil object, a nil handler, an object without listeners and a type without a listener class are
// all accepted without a script error.
TEST_F(LuaHandleTest, MissingPartsAddNothing) {
    ASSERT_TRUE(script("bare = Engine.GameObject('bare')"));
    expectCases({
        {"handle:RemoveAllEventListener(bare) handle:RemoveAllEventsByObject(bare, true) return 'ok'", "ok"},
        {"handle:RemoveAllEventListener(nil) handle:RemoveEventListener(nil, 4) return 'ok'", "ok"},
        {"handle:AddEventListener(nil, 4, recorder('x')) return 'ok'", "ok"},
        {"handle:AddEventListener(bare, 4, nil) return 'ok'", "ok"},
        // Types without a listener class.
        {"handle:AddEventListener(bare, 6, recorder('drop')) handle:RemoveEventListener(bare, 7) return 'ok'",
         "ok"},
    });
    // Neither the nil handler nor type 6 may leave an empty listener component behind.
    EXPECT_EQ(listenerCount("bare"), 0u);
    EXPECT_THAT(logged(engine::LogType::Error), ::testing::IsEmpty());
}

}  // namespace
}  // namespace tarvix::script_api
