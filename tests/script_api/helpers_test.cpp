// LuaHelper's look-ups and shortcuts, LuaByteBuffer's equality and LuaBehaviour's script calls and
// click handlers, through the real script host.
#include "helpers_fixture.hpp"
#include "platform/core/Convert.hpp"
#include "platform/engine/ObjectTemplate.hpp"
#include "platform/engine/assets/AnimationClip.hpp"
#include "platform/uikit/Button.hpp"
#include "platform/uikit/EventSystem.hpp"
#include "script_api/helpers/LuaBehaviour.hpp"
#include "script_api/helpers/LuaByteBuffer.hpp"
#include "script_api/helpers/LuaHelper.hpp"

namespace tarvix::script_api {
namespace {

using ::testing::ElementsAre;
using testing::HelperFixture;
using ::testing::IsEmpty;

using LuaHelperTest = HelperFixture;

// Drives the helpers from both sides: snippets run in the host's main state and return text, while
// C++ checks click counts, button listeners and captured log lines. Script tables and functions
// are defined before a LuaBehaviour is attached, because attaching it already calls Awake in the
// table named like the object. C++ objects reach the snippets as script globals. Clicks go through
// the event system, so the path under test runs from the button's listeners over the kept function
// into the script. The byte buffer test needs neither engine nor host.
TEST_F(LuaHelperTest, ManagersByFacadeNameAndTheRectangleShortcuts) {
    auto plain = core::MakeRef<engine::GameObject>("plain");
    auto panel = core::MakeRef<engine::GameObject>("panel");
    panel->AddComponent<engine::RectTransform>();
    global("plain", plain);
    global("panel", panel);
    // The cases share both objects, so their order matters: the nil result for "plain" has to be
    // checked before the later case adds a rectangle to it.
    expectCases({
        {"return LuaHelper.GetLuaManager() ~= nil", "true"},
        {"return LuaHelper.GetResManager() == nil and LuaHelper.GetNetManager() == nil", "true"},
        {"return LuaHelper.GetGameManager() == nil and LuaHelper.GetTimerManager() == nil", "true"},
        // The kind number is not read: every kind gives the same rectangle.
        {"return LuaHelper.GetComponent(panel, 1) == LuaHelper.GetComponent(panel, 4096)", "true"},
        {"return LuaHelper.GetComponent(panel, 16) == panel.transform", "true"},
        {"return LuaHelper.GetComponent(plain, 16) == nil", "true"},
        {"local r = LuaHelper.AddComponent(plain, 2) return r == LuaHelper.GetComponent(plain, 0)", "true"},
        // A second add keeps the rectangle that is there, with its placement.
        {"panel.transform.sizeDelta = Engine.Vector2(30, 40)"
         " return LuaHelper.AddComponent(panel, 16).sizeDelta.x",
         "30"},
        {"return LuaHelper.AddComponent(nil, 16)", "error: AddComponent: the object is null"},
        {"return LuaHelper()", "error: Can't new this object"},
        {"return type(LuaHandle())", "userdata"},
    });
    // The script case only shows that the result is not nil; this pins it to the very manager the
    // fixture added to the facade.
    EXPECT_EQ(LuaHelper::GetLuaManager(), host.get());
}

TEST_F(LuaHelperTest, CallbackShortcutsCallAndLog) {
    // The array's three elements are the 3 in the expected "length:>>3" lines.
    auto bytes = core::MakeRef<LuaByteBuffer::Bytes>(3);
    global("data", core::MakeRef<LuaByteBuffer>(bytes));
    ASSERT_TRUE(script("seen = {} function keep(v) seen[#seen + 1] = v end"));
    // The cases build on one another through "seen". Storing nil at #seen + 1 adds no entry, so
    // after the second case the length is still 1, and the JSON text lands at index 2. Four of the
    // seven calls log: a call without a function still does, as does an empty text. The JSON text
    // counts as 9 because its one Chinese character is a single UTF-16 unit, though it takes three
    // bytes in UTF-8.
    expectCases({
        {"LuaHelper.OnCallLuaFunc(data, keep) return seen[1] == data", "true"},
        {"LuaHelper.OnCallLuaFunc(nil, keep) return #seen .. tostring(seen[2])", "1nil"},
        {"LuaHelper.OnCallLuaFunc(data, nil) return #seen", "1"},
        {"LuaHelper.OnJsonCallFunc('{\"a\":\"中\"}', keep) return seen[2]", "{\"a\":\"中\"}"},
        {"LuaHelper.OnJsonCallFunc(nil, keep) return #seen", "2"},
        {"LuaHelper.OnJsonCallFunc('', nil) return #seen", "2"},
        {"LuaHelper.OnJsonCallFunc({}, keep) return #seen", "error: OnJsonCallFunc: the data is no text"},
    });
    // No line for a missing holder or text; the length of a text counts UTF-16 units.
    EXPECT_THAT(
        logged(engine::LogType::Warning),
        ElementsAre("OnCallLuaFunc length:>>3", "OnCallLuaFunc length:>>3",
                    "OnJsonCallback data:>>{\"a\":\"中\"} lenght:>>9", "OnJsonCallback data:>> lenght:>>0"));
}

TEST(LuaByteBufferTest, EqualityIsTheIdentityOfTheHeldArray) {
    const uint8_t source[] = {1, 2, 3};
    auto shared = core::MakeRef<LuaByteBuffer::Bytes>(3);
    auto a = core::MakeRef<LuaByteBuffer>(shared);
    auto b = core::MakeRef<LuaByteBuffer>(shared);
    // Both copies are made from the same source bytes, so they match in content and differ in the
    // array they hold, which is the difference the identity rule turns on.
    auto copy1 = core::MakeRef<LuaByteBuffer>(source, 3);
    auto copy2 = core::MakeRef<LuaByteBuffer>(source, 3);
    // A null array reference gives a holder that exists but holds no array, a state the table
    // below tells apart from a null holder pointer.
    auto empty = core::MakeRef<LuaByteBuffer>(core::Ref<LuaByteBuffer::Bytes>());
    auto otherEmpty = core::MakeRef<LuaByteBuffer>(core::Ref<LuaByteBuffer::Bytes>());
    // The two expectations are kept apart because the comparisons disagree on missing arrays: Same
    // treats a null holder and a holder without an array as equal, while Equals is false as soon
    // as no array is there to compare.
    struct Case {
        const char* what;
        const LuaByteBuffer* left;
        const LuaByteBuffer* right;
        bool same;    // the == of holders
        bool equals;  // left->Equals(right), when left is present
    };
    const Case cases[] = {
        {"one array held twice", a.get(), b.get(), true, true},
        {"equal copies", copy1.get(), copy2.get(), false, false},
        {"itself", copy1.get(), copy1.get(), true, true},
        {"both absent", nullptr, nullptr, true, false},
        {"absent and no array", nullptr, empty.get(), true, false},
        {"no array and absent", empty.get(), nullptr, true, false},
        {"absent and an array", nullptr, a.get(), false, false},
        {"two without arrays", empty.get(), otherEmpty.get(), true, false},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(LuaByteBuffer::Same(c.left, c.right), c.same) << c.what;
        // Equals is a member call and needs a holder on the left; Same takes both sides as
        // pointers and so covers the null cases.
        if (c.left) {
            EXPECT_EQ(c.left->Equals(c.right), c.equals) << c.what;
        }
    }
    EXPECT_EQ(copy1->buffer->Items()[2], 3);
    EXPECT_NE(copy1->buffer, copy2->buffer);
    // The argument here is the array itself, not a holder of it, and that is not equal even though
    // "a" holds this very array.
    EXPECT_EQ(a->Equals(shared.get()), false);
    EXPECT_EQ(a->GetHashCode(), b->GetHashCode());
    // The qualified call goes straight to the base class version, so the holder's hash is compared
    // with the array's identity hash and not with any override.
    EXPECT_EQ(a->GetHashCode(), shared->core::Object::GetHashCode());
}

class LuaBehaviourTest : public HelperFixture {
protected:
    // A button object below nothing, clicked through the event system's delivery.
    core::Ref<engine::GameObject> buttonObject(const std::string& name) {
        auto go = core::MakeRef<engine::GameObject>(name);
        go->AddComponent<engine::RectTransform>();
        go->AddComponent<uikit::Button>();
        return go;
    }
    // Names the target itself, so no pointer position has to be set up. The handlers have run by
    // the time this returns, which lets the tests check results without stepping a frame.
    static void click(engine::GameObject& go) {
        auto data = core::MakeRef<uikit::PointerEventData>();
        uikit::EventSystem::Execute(&go, uikit::PointerEventKind::Click, *data);
    }
};

TEST_F(LuaBehaviourTest, AwakeAndStartReachTheTableNamedLikeTheObjectOnlyWhenDefined) {
    // Start counts its arguments with select('#', ...), which would count a passed nil as well, so
    // "Start 0" proves that nothing at all is handed over.
    ASSERT_TRUE(script(R"(
        calls = {}
        ViewA = {
            Awake = function(go) calls[#calls + 1] = 'Awake ' .. go.name end,
            Start = function(...) calls[#calls + 1] = 'Start ' .. select('#', ...) end,
            OnClick = function(go) calls[#calls + 1] = 'OnClick ' .. (go and go.name or '-') end,
        }
        ViewB = {}
    )"));
    auto viewA = core::MakeRef<engine::GameObject>("ViewA");
    core::Ref<LuaBehaviour> behaviour = viewA->AddComponent<LuaBehaviour>();
    // No frame has been stepped yet: Awake runs inside AddComponent, while Start waits for the
    // next frame.
    EXPECT_EQ(run("return table.concat(calls, ', ')"), "Awake ViewA");
    frames(1);
    // The plain call passes no object, which the script records as "-"; the event form passes the
    // object it is given.
    behaviour->OnClick();
    behaviour->OnClickEvent(viewA.get());
    EXPECT_EQ(run("return table.concat(calls, ', ')"), "Awake ViewA, Start 0, OnClick -, OnClick ViewA");
    // Tables without the functions, and objects without a table, are no error.
    core::MakeRef<engine::GameObject>("ViewB")->AddComponent<LuaBehaviour>();
    core::MakeRef<engine::GameObject>("NoTable")->AddComponent<LuaBehaviour>()->OnClick();
    frames(1);
    EXPECT_THAT(logged(engine::LogType::Error), IsEmpty());
}

TEST_F(LuaBehaviourTest, AwakeOrStartMayDestroyTheirOwnObject) {
    // Start gets no argument, so Brief's Awake stores its object in the global "brief", and "go or
    // brief" picks that up when Start destroys it. Short gets its object straight from Awake.
    ASSERT_TRUE(script(R"(
        calls = {}
        local function gone(name)
            return function(go) calls[#calls + 1] = name Engine.Object.DestroyImmediate(go or brief) end
        end
        Short = { Awake = gone('Short.Awake'), Start = function() calls[#calls + 1] = 'Short.Start' end,
                  OnClick = function() calls[#calls + 1] = 'Short.OnClick' end }
        Brief = { Awake = function(go) brief = go end, Start = gone('Brief.Start') }
    )"));
    auto shortLived = core::MakeRef<engine::GameObject>("Short");
    // The object is already destroyed when AddComponent returns. The reference keeps the component
    // itself alive, so that OnClick can still be called on it below.
    core::Ref<LuaBehaviour> early = shortLived->AddComponent<LuaBehaviour>();
    core::MakeRef<engine::GameObject>("Brief")->AddComponent<LuaBehaviour>();
    frames(2);
    early->OnClick();
    // Short's Start and OnClick are missing from the list: once destroyed, a behaviour calls its
    // table no more, neither from the frame loop nor by a direct call.
    EXPECT_EQ(run("return table.concat(calls, ', ')"), "Short.Awake, Brief.Start");
    EXPECT_THAT(logged(engine::LogType::Log),
                ::testing::IsSupersetOf({"~Short was destroy!", "~Brief was destroy!"}));
    EXPECT_THAT(logged(engine::LogType::Error), IsEmpty());
    EXPECT_THAT(logged(engine::LogType::Exception), IsEmpty());
}

TEST_F(LuaBehaviourTest, SceneDataAttachesItByName) {
    ASSERT_TRUE(script("woken = {} Panel = { Awake = function(go) woken[#woken + 1] = go.name end }"));
    // The component is given as text, so this works only while LuaBehaviour can be found by that
    // name. Create alone wakes it, without a frame.
    engine::ObjectTemplate::Parse("object Panel\n  component LuaBehaviour\n", "ui/panel.tmpl")->Create();
    EXPECT_EQ(run("return table.concat(woken, ',')"), "Panel");
}

TEST_F(LuaBehaviourTest, ClickHandlersAreKeptByNameAndTakenOffTheButtonAgain) {
    ASSERT_TRUE(script("clicks = {} function onOk(go) clicks[#clicks + 1] = go.name end"));
    auto view = core::MakeRef<engine::GameObject>("View");
    core::Ref<LuaBehaviour> behaviour = view->AddComponent<LuaBehaviour>();
    auto ok = buttonObject("Ok");
    auto onOk = core::Convert::FromVar<core::Ref<bridge::LuaFunction>>(state->getValue("onOk"));
    behaviour->AddClick(ok.get(), onOk);
    click(*ok);
    EXPECT_EQ(run("return table.concat(clicks, ',')"), "Ok");
    // A second function for the name fails and changes nothing.
    EXPECT_THROW(behaviour->AddClick(ok.get(), onOk), core::Exception);
    // One more entry, not two, shows that the failed second AddClick left no extra listener on the
    // button.
    click(*ok);
    EXPECT_EQ(run("return table.concat(clicks, ',')"), "Ok,Ok");
    // Removing takes the handler off the button too: the next click calls nothing.
    behaviour->RemoveClick(ok.get());
    EXPECT_EQ(behaviour->ClickCount(), 0u);
    // The count kept by the behaviour and the button's own listener list are separate records, so
    // both are checked.
    EXPECT_EQ(ok->GetComponent<uikit::Button>()->OnClick().ListenerCount(), 0);
    click(*ok);
    EXPECT_EQ(run("return table.concat(clicks, ',')"), "Ok,Ok");
    // A missing object or function adds nothing.
    behaviour->AddClick(nullptr, onOk);
    behaviour->AddClick(ok.get(), nullptr);
    EXPECT_EQ(behaviour->ClickCount(), 0u);
    EXPECT_THAT(logged(engine::LogType::Error), IsEmpty());
}

TEST_F(LuaBehaviourTest, AddClickWithoutAButtonLeavesNothingBehind) {
    ASSERT_TRUE(script("function onOk() end"));
    auto view = core::MakeRef<engine::GameObject>("View");
    core::Ref<LuaBehaviour> behaviour = view->AddComponent<LuaBehaviour>();
    auto label = core::MakeRef<engine::GameObject>("Label");
    auto onOk = core::Convert::FromVar<core::Ref<bridge::LuaFunction>>(state->getValue("onOk"));
    // The label has no button at this point, so AddClick throws; it must not leave the name taken,
    // or the retry below would fail as a duplicate.
    EXPECT_THROW(behaviour->AddClick(label.get(), onOk), core::Exception);
    EXPECT_EQ(behaviour->ClickCount(), 0u);
    // The name is free: once the object has a button, the same function is taken.
    label->AddComponent<uikit::Button>();
    behaviour->AddClick(label.get(), onOk);
    EXPECT_EQ(behaviour->ClickCount(), 1u);
}

TEST_F(LuaBehaviourTest, AClickHandlerMayDestroyTheViewOrItsOwnButton) {
    ASSERT_TRUE(script(R"(
        clicks = {}
        function closeView(go) clicks[#clicks + 1] = 'close ' .. go.name Engine.Object.DestroyImmediate(view) end
        function dropSelf(go) clicks[#clicks + 1] = 'drop ' .. go.name Engine.Object.DestroyImmediate(go) end
    )"));
    auto view = core::MakeRef<engine::GameObject>("ViewA");
    core::Ref<LuaBehaviour> behaviour = view->AddComponent<LuaBehaviour>();
    // closeView reads this global when it runs, so it has to be set before the Close button is
    // clicked.
    global("view", core::Var(view.get()));
    auto close = buttonObject("Close");
    auto drop = buttonObject("Drop");
    auto function = [&](const char* name) {
        return core::Convert::FromVar<core::Ref<bridge::LuaFunction>>(state->getValue(name));
    };
    behaviour->AddClick(drop.get(), function("dropSelf"));
    behaviour->AddClick(close.get(), function("closeView"));
    // The button's own object goes while its handler runs; the kept function stays until released.
    click(*drop);
    EXPECT_EQ(behaviour->ClickCount(), 2u);
    // The view goes while the handler it keeps runs: its destruction releases that very function.
    click(*close);
    // Destroying the view released both entries, including the one for the Drop button, whose
    // object was already gone.
    EXPECT_EQ(behaviour->ClickCount(), 0u);
    EXPECT_EQ(close->GetComponent<uikit::Button>()->OnClick().ListenerCount(), 0);
    // With the listener gone this click reaches no script, so the list below ends after two
    // entries.
    click(*close);
    EXPECT_EQ(run("return table.concat(clicks, ', ')"), "drop Drop, close Close");
    EXPECT_THAT(logged(engine::LogType::Log), ::testing::Contains("~ViewA was destroy!"));
    EXPECT_THAT(logged(engine::LogType::Error), IsEmpty());
    EXPECT_THAT(logged(engine::LogType::Exception), IsEmpty());
}

TEST_F(LuaBehaviourTest, AViewDestroyedByAnotherViewsHandlerOnTheSameClickIsNotCalled) {
    ASSERT_TRUE(script(R"(
        clicks = {}
        function closeOther()
            clicks[#clicks + 1] = 'first'
            if other then Engine.Object.DestroyImmediate(other) other = nil end
        end
        function second() clicks[#clicks + 1] = 'second' end
    )"));
    auto first = core::MakeRef<engine::GameObject>("ViewA");
    auto other = core::MakeRef<engine::GameObject>("ViewB");
    core::Ref<LuaBehaviour> firstView = first->AddComponent<LuaBehaviour>();
    core::Ref<LuaBehaviour> otherView = other->AddComponent<LuaBehaviour>();
    global("other", core::Var(other.get()));
    auto ok = buttonObject("Ok");
    auto function = [&](const char* name) {
        return core::Convert::FromVar<core::Ref<bridge::LuaFunction>>(state->getValue(name));
    };
    // Listeners run in the order they were added, so closeOther has to be first: added the other
    // way round, "second" would run before its view is destroyed.
    firstView->AddClick(ok.get(), function("closeOther"));
    otherView->AddClick(ok.get(), function("second"));
    click(*ok);
    // By now the script has set "other" to nil, so this click records "first" again and destroys
    // nothing.
    click(*ok);
    EXPECT_EQ(run("return table.concat(clicks, ', ')"), "first, first");
    EXPECT_EQ(otherView->ClickCount(), 0u);
    EXPECT_THAT(logged(engine::LogType::Error), IsEmpty());
    EXPECT_THAT(logged(engine::LogType::Exception), IsEmpty());
}

TEST_F(LuaBehaviourTest, DestructionClearsTheClicksSweepsMemoryAndSaysSo) {
    ASSERT_TRUE(script("clicks = 0 function onOk() clicks = clicks + 1 end"));
    int sweeps = 0;
    // The action holds the local counter by reference, so it must not run after this test's body
    // has ended.
    shell::Util::AddClearMemoryAction(shell::Util::ClearMemoryAction::FromFunction([&] { ++sweeps; }));
    auto view = core::MakeRef<engine::GameObject>("ViewA");
    core::Ref<LuaBehaviour> behaviour = view->AddComponent<LuaBehaviour>();
    auto ok = buttonObject("Ok");
    auto cancel = buttonObject("Cancel");
    auto onOk = core::Convert::FromVar<core::Ref<bridge::LuaFunction>>(state->getValue("onOk"));
    behaviour->AddClick(ok.get(), onOk);
    behaviour->AddClick(cancel.get(), onOk);
    // The only reference is dropped at the end of this statement, yet the clip stays loaded until
    // a sweep. The live count is taken after this line so that it includes the clip.
    core::MakeRef<engine::AnimationClip>("unheld");
    const int32_t assets = engine::Asset::LiveCount();
    engine::EngineObject::Destroy(view.get());
    // Destroy takes effect during a later frame, so the click count, the sweep and the log line
    // are checked only after stepping.
    frames(2);
    EXPECT_EQ(behaviour->ClickCount(), 0u);
    EXPECT_EQ(sweeps, 1);
    EXPECT_EQ(engine::Asset::LiveCount(), assets - 1);  // the sweep unloads what nothing holds
    click(*ok);
    click(*cancel);
    // Both buttons outlive the view, and clicking them calls nothing, so the script's counter is
    // still at its starting 0.
    EXPECT_EQ(run("return clicks"), "0");
    EXPECT_THAT(logged(engine::LogType::Log), ::testing::Contains("~ViewA was destroy!"));
    EXPECT_THAT(logged(engine::LogType::Error), IsEmpty());
}

}  // namespace
}  // namespace tarvix::script_api
