// Typed event bridges: AddListener, RemoveListener and Invoke from scripts on one-argument events
// registered the way their wrappers register them, one listener per script function, the failure
// texts, and listeners called from the framework side.
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <string>
#include <thread>

#include "bridge/binding/LuaTypedEvent.hpp"
#include "bridge/marshal/TypeTables.hpp"
#include "delegate_fixture.hpp"

namespace tarvix::bridge {
namespace {

using ::testing::HasSubstr;

// One event class for each argument kind the bridges convert: a single, an integer, a string, a
// value struct and an object reference. SetUp has to pair each with the bridge for the same
// argument.
class FloatEvent : public engine::EngineEvent<float> {
    TARVIX_OBJECT(FloatEvent)
};
class IntEvent : public engine::EngineEvent<int32_t> {
    TARVIX_OBJECT(IntEvent)
};
class TextEvent : public engine::EngineEvent<std::string> {
    TARVIX_OBJECT(TextEvent)
};
class PointEvent : public engine::EngineEvent<core::Vector2> {
    TARVIX_OBJECT(PointEvent)
};
class DataEvent : public engine::EngineEvent<core::Ref<engine::BaseEventData>> {
    TARVIX_OBJECT(DataEvent)
};

// The full names matter beyond registration: regEvent uses them as type table paths, and
// FailureTexts expects Test.Events style names such as Tests.Events.IntEvent in the cast errors.
TARVIX_DEFINE_TYPE(FloatEvent, "Tests.Events.FloatEvent", engine::EngineEventBase)
TARVIX_DEFINE_TYPE(IntEvent, "Tests.Events.IntEvent", engine::EngineEventBase)
TARVIX_DEFINE_TYPE(TextEvent, "Tests.Events.TextEvent", engine::EngineEventBase)
TARVIX_DEFINE_TYPE(PointEvent, "Tests.Events.PointEvent", engine::EngineEventBase)
TARVIX_DEFINE_TYPE(DataEvent, "Tests.Events.DataEvent", engine::EngineEventBase)

// An event class registration as its wrapper makes it: the bridge first, then the class with the
// bridge as its base.
template <class E, class Bridge>
void regEvent(lua_State* L) {
    Bridge::reg(L);
    TypeTables::getTypeTable(L, E::StaticType().FullName());
    // Nothing here gives the event class script methods of its own, so slider:AddListener,
    // RemoveListener and Invoke can only be found through the bridge passed as its base.
    TypeTables::createTypeMetatable(L, nullptr, E::StaticType(), &Bridge::StaticType());
}

class TypedEventTest : public testing::DelegateFixture {
protected:
    void SetUp() override {
        DelegateFixture::SetUp();
        TypeTables::init(L);
        regEvent<FloatEvent, LuaTypedEvent_float>(L);
        regEvent<IntEvent, LuaTypedEvent_int>(L);
        regEvent<TextEvent, LuaTypedEvent_string>(L);
        regEvent<PointEvent, LuaTypedEvent_Vector2>(L);
        regEvent<DataEvent, LuaTypedEvent_EventData>(L);
        // Each regEvent has to be stack neutral, since a value left by one of the five would shift
        // the stack for all the tests that follow.
        ASSERT_EQ(lua_gettop(L), 0) << "registration left values on the stack";
        // The raw pointers stay valid because the fixture members own the objects for the whole
        // test. The binding is copied into a capture under a new name, as C++17 does not let a
        // lambda capture a structured binding directly.
        for (auto [name, event] : {std::pair<const char*, core::Object*>{"slider", slider.get()},
                                   {"dropdown", dropdown.get()},
                                   {"input", input.get()},
                                   {"scroll", scroll.get()},
                                   {"trigger", trigger.get()},
                                   {"probe", probe.get()}})
            setGlobal(name, [this, object = event] { TarvixObject::pushObject(L, object); });
        // Being a global, h is the same function value each time a script names it, which is what
        // RemoveListener needs in order to match. It stores text, so the tests compare strings
        // whatever the argument type.
        state->doString("seen = {} function h(v) seen[#seen + 1] = tostring(v) end");
    }

    // These are built with the fixture object, before SetUp pushes them as globals, and are
    // released only after TearDown.
    core::Ref<FloatEvent> slider = core::MakeRef<FloatEvent>();
    core::Ref<IntEvent> dropdown = core::MakeRef<IntEvent>();
    core::Ref<TextEvent> input = core::MakeRef<TextEvent>();
    core::Ref<PointEvent> scroll = core::MakeRef<PointEvent>();
    core::Ref<DataEvent> trigger = core::MakeRef<DataEvent>();
    core::Ref<testing::Probe> probe = core::MakeRef<testing::Probe>();
};

TEST_F(TypedEventTest, InvokeRunsEveryListenerInOrderWithTheValue) {
    EXPECT_EQ(runChecked(R"(
        slider:AddListener(function(v) seen[#seen + 1] = 'a' .. v end)
        slider:AddListener(function(v) seen[#seen + 1] = 'b' .. v end)
        slider:Invoke(0.25)
        return table.concat(seen, ',')
    )"),
              "a0.25,b0.25");
}

TEST_F(TypedEventTest, EachArgumentKindCrosses) {
    struct Case {
        const char* event;
        const char* value;     // script expression passed to Invoke
        const char* expected;  // tostring of what the listener received
    };
    // A Vector2 is passed as a table with its components at 1 and 2 and the type's Instance table
    // as metatable. The listener gets a table too and joins it to 1;2, while the other kinds go
    // through tostring.
    const Case cases[] = {
        {"slider", "0.5", "0.5"},
        {"dropdown", "3", "3"},
        {"input", "'typed'", "typed"},
        {"scroll", "setmetatable({ 1, 2 }, _G['Engine.Vector2.Instance'])", "1;2"},
    };
    for (const Case& c : cases) {
        const std::string event = c.event;
        EXPECT_EQ(runChecked("local got " + event +
                             ":AddListener(function(v) got = type(v) == 'table' and v[1] .. ';' .. v[2] or "
                             "tostring(v) end) " +
                             event + ":Invoke(" + c.value + ") return got"),
                  c.expected)
            << c.event;
    }
    runChecked("trigger:AddListener(function(d) seen[1] = type(d) end)");
    // The framework creates the event data and calls Invoke, so the argument is converted on its
    // way into the script only. It arrives as userdata, not as a table like the vector.
    trigger->Invoke(core::MakeRef<engine::BaseEventData>());
    EXPECT_EQ(runChecked("return seen[1]"), "userdata");
}

TEST_F(TypedEventTest, RemoveListenerTakesOutTheSameFunctionOnly) {
    runChecked("slider:AddListener(h) slider:RemoveListener(h)");
    EXPECT_EQ(slider->ListenerCount(), 0);
    runChecked("slider:AddListener(function(v) end) slider:RemoveListener(function(v) end)");
    EXPECT_EQ(slider->ListenerCount(), 1) << "another function of the same text stays attached";
    // Duplicates are kept: the unmatched function from the step above plus h twice makes three,
    // and one RemoveListener takes out a single h, which leaves 2.
    runChecked("slider:AddListener(h) slider:AddListener(h) slider:RemoveListener(h)");
    EXPECT_EQ(slider->ListenerCount(), 2);
    // Removing a function that was never attached raises no script error and leaves the count
    // alone.
    EXPECT_EQ(runChecked("slider:RemoveListener(function() end) return 'unchanged'"), "unchanged");
    EXPECT_EQ(slider->ListenerCount(), 2);
}

TEST_F(TypedEventTest, FailureTexts) {
    state->doString("function f2() end");
    // Self counts as argument 1, so a wrong listener is reported as arg 2. The self cast fails at
    // two levels: the probe is no event at all, while the dropdown is an event but not one of
    // System.Single. In the last two cases the function already has a delegate of another type, h
    // from the slider and f2 from setAction, and is refused for the new one.
    expectFailures("", {
                           {"slider:AddListener(5)", "arg 2 expect function, got number"},
                           {"slider:RemoveListener('h')", "arg 2 expect function, got string"},
                           {"slider.AddListener(nil, h)", "arg 1 expect self, but get null"},
                           {"slider.AddListener(probe, h)",
                            "Unable to cast object of type 'Test.Probe' to type 'Engine.Events.EngineEvent'"},
                           {"slider.AddListener(dropdown, h)",
                            "Unable to cast object of type 'Tests.Events.IntEvent' to type "
                            "'Engine.Events.EngineEvent<System.Single>'"},
                           {"slider:Invoke('x')", "arg 2 expect number, got string"},
                           {"LuaTypedEvent_float()", "Can't new this object"},
                           {"slider:AddListener(h) dropdown:AddListener(h)", "Unable to cast object of type"},
                           {"setAction(f2) slider:AddListener(f2)", "Unable to cast object of type"},
                       });
    // Neither passing the dropdown as self to the slider's function nor giving it the already
    // bound h may leave a listener behind.
    EXPECT_EQ(dropdown->ListenerCount(), 0);
}

TEST_F(TypedEventTest, AFailingListenerIsReportedAndTheOthersStillRun) {
    runChecked("slider:AddListener(function() error('listener broke') end) slider:AddListener(h)");
    slider->Invoke(1.5f);
    // The call came from the framework with an empty stack, so neither the error value nor the
    // argument may stay on it.
    EXPECT_EQ(lua_gettop(L), 0);
    // The failing listener stores nothing, so h, which runs after it, fills the first slot.
    EXPECT_EQ(runChecked("return seen[1]"), "1.5");
    ASSERT_FALSE(logged(Logger::Level::Error).empty());
    EXPECT_THAT(logged(Logger::Level::Error).front(), HasSubstr("listener broke"));
}

TEST_F(TypedEventTest, TheEventKeepsTheListenerAndItsFunction) {
    // No script variable holds this closure, so after collect() it can only survive through the
    // event's listener.
    runChecked("slider:AddListener(function(v) seen[#seen + 1] = 'kept' end)");
    collect();
    slider->Invoke(0);
    EXPECT_EQ(runChecked("return seen[1]"), "kept");

    runChecked("slider:AddListener(h)");
    // Only a weak reference is kept past this statement, so the check does not itself keep the
    // delegate alive.
    core::WeakRef<LuaDelegate> handle = handleOf("h").get();
    EXPECT_FALSE(handle.Expired());
    // No collect() comes before the next check: the delegate has to go at the removal, without
    // waiting for the script collector.
    runChecked("slider:RemoveListener(h)");
    EXPECT_TRUE(handle.Expired()) << "nothing holds the listener once the event let go";
}

TEST_F(TypedEventTest, OffTheOwnerThreadAListenerDoesNothing) {
    runChecked("slider:AddListener(h)");
    std::thread worker([this] { slider->Invoke(2); });
    // Joining first means the state is read only after the worker has finished with the event.
    worker.join();
    EXPECT_EQ(runChecked("return #seen"), "0");
    ASSERT_FALSE(logged(Logger::Level::Error).empty());
    EXPECT_EQ(logged(Logger::Level::Error).back(), "Can't call lua function in bg thread");
}

}  // namespace
}  // namespace tarvix::bridge

namespace tarvix::bridge {
namespace {

// Listeners that change the listener set while the event runs: the running Invoke keeps the set it
// started with, the change takes effect at the next Invoke.
TEST_F(TypedEventTest, ListenersThatChangeTheirEventDuringInvokeSeeTheOldSetThisTime) {
    // The first Invoke runs the two listeners it started with, although first removes itself and
    // adds 32 more, so the text is first,second with no added in it. The list is then emptied, and
    // the second Invoke runs second plus the 32 new ones, which gives 33. A local function can
    // name itself in its body, so the removal matches.
    EXPECT_EQ(runChecked(R"(
        local function first(v)
            seen[#seen + 1] = 'first'
            slider:RemoveListener(first)
            for i = 1, 32 do slider:AddListener(function() seen[#seen + 1] = 'added' end) end
        end
        slider:AddListener(first)
        slider:AddListener(function(v) seen[#seen + 1] = 'second' end)
        slider:Invoke(1)
        local now = table.concat(seen, ',')
        seen = {}
        slider:Invoke(2)
        return now .. ' ' .. #seen
    )"),
              "first,second 33");
}

}  // namespace
}  // namespace tarvix::bridge
