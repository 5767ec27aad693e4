// Calls into scripts by dotted name, position names, the memory sweep, the event bus and the keys.
#include <thread>

#include "platform/core/Array.hpp"
#include "platform/core/Convert.hpp"
#include "platform/engine/EngineEvent.hpp"
#include "platform/uikit/Slider.hpp"
#include "shell/events/EventManager.hpp"
#include "shell/events/KeyMgr.hpp"
#include "shell/settings/ManagerName.hpp"
#include "shell_fixture.hpp"

namespace tarvix::shell::testing {
namespace {

// Runs the key check every frame, as the entry component's per-frame hook does.
class KeyProbe final : public engine::ScriptBehaviour {
    TARVIX_OBJECT(KeyProbe)

public:
    void Update() override { KeyMgr::UpdateKey(); }
};
TARVIX_DEFINE_TYPE(KeyProbe, "KeyProbe", engine::ScriptBehaviour)

class ScriptCallsTest : public ScriptFixture {
protected:
    void SetUp() override {
        ScriptFixture::SetUp();
        // Util reaches the scripts through this manager. Without it the calls answer null, as
        // FailuresAndRefusals shows after removing it.
        AppFacade::Instance().AddManager(ManagerName::Lua);
        // B, One and Nothing return two, one and no values, which covers the three shapes of a
        // result. The two globals below them are for the failure cases.
        ASSERT_TRUE(script(R"(
            A = { B = function(x, y) return x + y, x * y end, One = function(x) return x end, Nothing = function() end }
            NotAFunction = 5
            Fails = function() error('inside') end
        )"));
    }
    // Turns a result into text that can be compared: "null", a bracketed list for an array, or the
    // plain text of a single value. Two results 7 and 12 read "[7,12]".
    static std::string shape(const core::Var& result) {
        if (result.IsNull()) return "null";
        if (auto* array = dynamic_cast<core::ArrayBase*>(result.AsObject())) {
            std::string text = "[";
            for (int32_t i = 0; i < array->Length(); ++i)
                text += (i ? "," : "") + core::Convert::ToText(array->GetValue(i));
            return text + "]";
        }
        return core::Convert::ToText(result);
    }
};

TEST_F(ScriptCallsTest, ResultShapesOfBothCallForms) {
    // The cases hold only spans, so these arrays must live as long as the table does.
    const core::Var two[] = {core::Var(3), core::Var(4)};
    const core::Var one[] = {core::Var("x")};
    struct Case {
        std::string module, func;
        std::span<const core::Var> args;
        std::string expected;
    };
    // The number of returned values decides the shape: 3 + 4 and 3 * 4 come back as an array, a
    // single value comes back bare, and no value gives null. A missing function also gives null,
    // so a caller cannot tell the two apart.
    const std::vector<Case> cases{{"A", "B", two, "[7,12]"},
                                  {"A", "One", one, "x"},
                                  {"A", "Nothing", {}, "null"},
                                  {"A", "Missing", {}, "null"}};
    for (const Case& c : cases) {
        EXPECT_EQ(shape(Util::PCallMethod(c.module, c.func, c.args)), c.expected)
            << c.module << "." << c.func;
        EXPECT_EQ(shape(Util::CallMethod(c.module, c.func, c.args)), c.expected) << c.module << "." << c.func;
    }
    // An empty module name looks the function up among the globals.
    EXPECT_EQ(shape(Util::PCallMethod("", "NoSuchGlobal", {})), "null");
    EXPECT_TRUE(logged(engine::LogType::Error).empty()) << "a missing function logs nothing";
    // Every call has to leave the Lua stack as it found it; leftovers would pile up over many
    // calls.
    EXPECT_EQ(lua_gettop(state->L()), 0);
}

TEST_F(ScriptCallsTest, FailuresAndRefusals) {
    // An error raised inside the script is turned into null, and the stack is still cleared. A
    // global that is not a function is treated differently and throws, as checked below.
    EXPECT_EQ(shape(Util::PCallMethod("", "Fails", {})), "null");
    EXPECT_EQ(lua_gettop(state->L()), 0);
    EXPECT_THROW(Util::PCallMethod("", "NotAFunction", {}), core::Exception)
        << "the bridge's cast failure passes on";

    // Starts with a text so that a null afterwards can only come from the refused call.
    core::Var offThread = core::Var("not called");
    // The thread writes to a local by reference, so it is joined before the value is read.
    std::thread([&] { offThread = Util::PCallMethod("A", "One", {}); }).join();
    EXPECT_TRUE(offThread.IsNull());
    // The worker's message is held back until pending messages are dispatched; only then can the
    // capture contain it.
    engine::EngineLog::DispatchPending();
    EXPECT_EQ(logged(engine::LogType::Error).back(), "PCallMethod module=A, func=One ");

    AppFacade::Instance().RemoveManager(ManagerName::Lua);
    EXPECT_TRUE(Util::PCallMethod("A", "One", {}).IsNull());
    EXPECT_TRUE(Util::CallMethod("A", "One", {}).IsNull());
}

TEST_F(ScriptCallsTest, PositionNamesAreAskedOnce) {
    // The script counts its calls: the second request for position 3 has to be answered from the
    // stored name, leaving `asked` at 1.
    ASSERT_TRUE(
        script("asked = 0 function GetDefaultPosName(pos) asked = asked + 1 return 'pos' .. pos end"));
    EXPECT_EQ(Util::GetFamilyPosName(3), "pos3");
    EXPECT_EQ(Util::GetFamilyPosName(3), "pos3");
    EXPECT_EQ(global("asked"), "1");
}

TEST_F(ScriptCallsTest, ClearMemoryRunsEveryActionLastFirstAndPassesTheFirstFailure) {
    std::vector<std::string> order;
    auto a = Util::ClearMemoryAction::FromFunction([&] { order.push_back("a"); });
    auto b = Util::ClearMemoryAction::FromFunction([&] {
        order.push_back("b");
        throw core::Exception(core::ExceptionKind::InvalidOperation, "b failed");
    });
    auto c = Util::ClearMemoryAction::FromFunction([&] {
        order.push_back("c");
        throw core::Exception(core::ExceptionKind::InvalidOperation, "c failed");
    });
    // Added as a, b, c and run as c, b, a. Both c and b throw, yet a still runs, and the caller
    // gets the failure of c because it was thrown first.
    for (auto& action : {a, b, c}) Util::AddClearMemoryAction(action);
    try {
        Util::ClearMemory();
        // Reached only when nothing was thrown. Without this line a swallowed failure would pass
        // unnoticed.
        ADD_FAILURE() << "the failure must reach the caller";
    } catch (const core::Exception& failure) {
        EXPECT_EQ(failure.Message(), "c failed");
    }
    EXPECT_EQ(order, (std::vector<std::string>{"c", "b", "a"}));
    // One sweep has to bring this counter to 2 even though two of its actions failed.
    EXPECT_EQ(TestLuaManager::collections, 2);
    // With the two throwing actions gone, the next sweep returns normally and runs only a.
    Util::RemoveClearMemoryAction(b);
    Util::RemoveClearMemoryAction(c);
    order.clear();
    Util::ClearMemory();
    EXPECT_EQ(order, (std::vector<std::string>{"a"}));
}

TEST_F(ScriptCallsTest, NumberEventsCallScriptFunctionsUntilRemoved) {
    engine::EngineEvent<float> changed;
    ASSERT_TRUE(
        script("got = {} f = function(v) got[#got + 1] = v end g = function(v) got[#got + 1] = -v end"));
    // f stores the value and g its negative, so the list shows who was called: 0.5 gives 0.5 and
    // -0.5, and after f is removed 2 gives only -2.
    Util::AddLuaEvent(changed, state->getFunction("f"));
    Util::AddLuaEvent(changed, state->getFunction("g"));
    changed.Invoke(0.5f);
    Util::RemoveLuaEvent(changed, state->getFunction("f"));  // a new handle, equal to the first
    changed.Invoke(2);
    ASSERT_TRUE(script("joined = table.concat(got, ',')"));
    EXPECT_EQ(global("joined"), "0.5,-0.5,-2");
    EXPECT_EQ(changed.ListenerCount(), 1);
}

TEST_F(ScriptCallsTest, ScriptsListenToASlidersNumberEventThroughUtil) {
    auto object = core::MakeRef<engine::GameObject>("Volume");
    uikit::Slider* slider = object->AddComponent<uikit::Slider>().get();
    state->setValue("slider", core::Var(static_cast<core::Object*>(slider)));
    // f is added twice and g once, so 0.5 is stored as 0.5, 0.5 and -0.5. One removal of f takes
    // away both of its entries, which is why 0.25 leaves only -0.25, and the final 1 reaches
    // nobody. The event bus below differs: there one removal takes away one entry.
    ASSERT_TRUE(script(R"(
        got = {}
        f = function(v) got[#got + 1] = v end
        g = function(v) got[#got + 1] = -v end
        Util.AddLuaEvent(slider.onValueChanged, f)
        Util.AddLuaEvent(slider.onValueChanged, f)
        Util.AddLuaEvent(slider.onValueChanged, g)
        slider.value = 0.5
        Util.RemoveLuaEvent(slider.onValueChanged, f)
        slider.value = 0.25
        Util.RemoveLuaEvent(slider.onValueChanged, g)
        slider.value = 1
        joined = table.concat(got, ',')
    )"));
    EXPECT_EQ(global("joined"), "0.5,0.5,-0.5,-0.25");
    EXPECT_EQ(slider->OnValueChanged().ListenerCount(), 0);
}

TEST_F(ScriptCallsTest, EventBusCombinesRemovesAndFiresASnapshot) {
    auto* events = engine::GameObject::Find("GameManager")->AddComponent<EventManager>().get();
    state->setValue("events", core::Var(static_cast<core::Object*>(events)));
    // h is added twice to 'ev', and each removal takes away one entry, so the first three fires
    // call it twice, once and not at all. Firing 'nobody', which has no handler, is allowed. The
    // first 'grow' calls only adder, as the handlers are fixed when firing starts; the second
    // calls adder and the h added before.
    ASSERT_TRUE(script(R"(
        log = {}
        h = function(sender, args) log[#log + 1] = 'h' end
        adder = function() log[#log + 1] = 'adder' events:AddEventListener('grow', h) end
        events:AddEventListener('ev', h)
        events:AddEventListener('ev', h)
        events:FireEvent('ev', nil, nil)
        events:RemoveEventListener('ev', h)
        events:FireEvent('ev', nil, nil)
        events:RemoveEventListener('ev', h)
        events:FireEvent('ev', nil, nil)
        events:FireEvent('nobody', nil, nil)
        events:AddEventListener('grow', adder)
        events:FireEvent('grow', nil, nil)
        events:FireEvent('grow', nil, nil)
        joined = table.concat(log, ',')
    )"));
    EXPECT_EQ(global("joined"), "h,h,h,adder,adder,h")
        << "twice, once, none; a handler added while firing waits";
    // Removing the last handler also removes the event's entry, so no empty one stays behind.
    EXPECT_FALSE(events->HasEvent("ev"));
}

TEST_F(ScriptCallsTest, KeysReachTheScriptsOnlyAfterTheirLoad) {
    auto* gameManager = engine::GameObject::Find("GameManager");
    // Calls KeyMgr::UpdateKey each frame; without it the input set below would reach no script.
    gameManager->AddComponent<KeyProbe>();
    ASSERT_TRUE(script(R"(
        log = {}
        function LaunchScreenClick() log[#log + 1] = 'click' end
        function LaunchKeyHandler(code) log[#log + 1] = 'key' .. code end
    )"));
    const auto pressBoth = [&] {
        engine::Input::SetMouseButton(0, true);
        engine::Input::SetTouches({engine::Touch{.phase = engine::TouchPhase::Began}});
        engine::Input::SetKey(27, true);
        frames(1);
        // Clearing the input and stepping another frame releases everything, so that the second
        // use of this helper counts as a new press.
        engine::Input::Reset();
        frames(1);
    };
    pressBoth();
    ASSERT_TRUE(script("count = #log"));
    EXPECT_EQ(global("count"), "0") << "before the scripts have loaded";
    // The same input is ignored before this flag is set and handled after it. Presses made earlier
    // are dropped rather than kept, since the log then holds only one click and one key.
    TestLuaManager::loadComplete = true;
    pressBoth();
    ASSERT_TRUE(script("joined = table.concat(log, ',')"));
    EXPECT_EQ(global("joined"), "click,key27") << "a click and a touch in one frame make one call";
}

}  // namespace
}  // namespace tarvix::shell::testing
