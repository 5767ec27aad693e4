// Delegate-typed fields (write-only, assign, combine, remove), script-function fields, and a
// one-argument UI event registered on its typed event bridge.
#include <gtest/gtest.h>

#include "platform/core/Convert.hpp"
#include "platform/engine/GameObject.hpp"
#include "types_fixture.hpp"

namespace tarvix::bridge::testing {
namespace {

// Tests run scripts that change the probe's delegate fields, then call Update from C++ and count
// what ran. f adds 1 and g adds 10, so one total shows how often each was called: 11 means one of
// each.
class WrapperDelegateTest : public TypesFixture {
protected:
    void SetUp() override {
        TypesFixture::SetUp();
        scene = core::MakeRef<engine::GameObject>("ui");
        probe = scene->AddComponent<UpdateProbe>();
        setGlobal("probe", probe.get());
        state->doString("calls = 0 function f() calls = calls + 1 end function g() calls = calls + 10 end");
    }

    // Resets the script's counter first, so each answer covers a single Update and does not depend
    // on earlier calls. The total is then read back from the global and converted to an integer.
    int32_t callsAfterUpdate() {
        state->doString("calls = 0");
        probe->Update();
        core::Var calls = state->getValue("calls");
        return core::Convert::To<int32_t>(calls);
    }

    core::Ref<engine::GameObject> scene;
    core::Ref<UpdateProbe> probe;
};

// A plain function replaces the field's value, while a table holds an operator and a function. The
// calls build on each other: one f, two more make 3, removing two leaves 1, and adding g gives 11.
// Nil empties the field altogether.
TEST_F(WrapperDelegateTest, AssignCombineAndRemove) {
    EXPECT_EQ(run("probe.OnUpdateHandle = f"), "nil");
    EXPECT_EQ(callsAfterUpdate(), 1);
    EXPECT_EQ(run("probe.OnUpdateHandle = {'+=', f} probe.OnUpdateHandle = {'+=', f}"), "nil");
    EXPECT_EQ(callsAfterUpdate(), 3);
    EXPECT_EQ(run("probe.OnUpdateHandle = {'-=', f} probe.OnUpdateHandle = {'-=', f}"), "nil");
    EXPECT_EQ(callsAfterUpdate(), 1);
    EXPECT_EQ(run("probe.OnUpdateHandle = {'+=', g}"), "nil");
    EXPECT_EQ(callsAfterUpdate(), 11);
    EXPECT_EQ(run("probe.OnUpdateHandle = nil"), "nil");
    EXPECT_FALSE(probe->OnUpdateHandle);
}

// Starts from an unassigned field, so += must work without a prior assignment. The removal has to
// match an entry that += made for the same function; otherwise the total would be 2.
TEST_F(WrapperDelegateTest, AddingTwiceAndRemovingOnceLeavesOne) {
    EXPECT_EQ(run("probe.OnUpdateHandle = {'+=', f} probe.OnUpdateHandle = {'+=', f} "
                  "probe.OnUpdateHandle = {'-=', f}"),
              "nil");
    EXPECT_EQ(callsAfterUpdate(), 1);
}

// The message depends on the form: a bare wrong value is no valid delegate, whereas a wrong value
// inside an operator table is no function.
TEST_F(WrapperDelegateTest, DelegateFieldsAreWriteOnlyAndCheckTheirValue) {
    expectCases({
        {"return probe.OnUpdateHandle", "error: property OnUpdateHandle is write only"},
        {"probe.OnUpdateHandle = 5", "error: expect valid Delegate"},
        {"probe.OnUpdateHandle = {'+=', 5}", "error: expect function"},
    });
}

// Unlike the delegate fields, these can be read, and rawequal shows that the very function stored
// comes back.
TEST_F(WrapperDelegateTest, ScriptFunctionFieldsReadAndWrite) {
    expectCases({
        {"probe.OnLuaUpdateHandle = f return rawequal(probe.OnLuaUpdateHandle, f)", "true"},
        {"probe.OnLuaUpdateHandle = nil return probe.OnLuaUpdateHandle", "nil"},
        {"probe.OnLuaUpdateHandle = 5", "error: expect function"},
    });
}

// The listener is removed between the two Invoke calls, so only 0.25 is collected; a failed
// removal would also append 0.5. RemoveListener must therefore recognise the function given to
// AddListener.
TEST_F(WrapperDelegateTest, AnEventClassReachesItsBridgeThroughTheBaseChain) {
    expectCases({
        {"local e = Tests.UI.Slider.SliderEvent() local seen = '' "
         "local function listen(v) seen = seen .. v end "
         "e:AddListener(listen) e:Invoke(0.25) e:RemoveListener(listen) e:Invoke(0.5) return seen",
         "0.25"},
        {"return Tests.UI.Slider.SliderEvent():ToString() ~= nil", "true"},
    });
}

}  // namespace
}  // namespace tarvix::bridge::testing
