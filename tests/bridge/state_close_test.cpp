// Script finalizers that run while the state closes and reach back into the bridge.
#include "types_fixture.hpp"

namespace tarvix::bridge::testing {
namespace {

class StateCloseTest : public TypesFixture {};

// Finalizers run in some order at close; with many of them, some run after the bridge's own.
TEST_F(StateCloseTest, AFinalizerThatMakesADelegateWhileTheStateClosesFailsCleanly) {
    ASSERT_EQ(run("local l = ListInt() l:Add(1) "
                  "local function finalizer() pcall(l.ForEach, l, function() end) end "
                  "for i = 1, 20 do local p = newproxy(true) getmetatable(p).__gc = finalizer "
                  "_G['before' .. i] = p end "
                  "l:ForEach(function() end) "
                  "for i = 1, 20 do local p = newproxy(true) getmetatable(p).__gc = finalizer "
                  "_G['after' .. i] = p end return 'ok'"),
              "ok");
    state->Close();
    SUCCEED() << "nothing read or wrote freed bridge structures";
}

TEST_F(StateCloseTest, AFinalizerThatPushesObjectsWhileTheStateClosesFailsCleanly) {
    ASSERT_EQ(run("for i = 1, 40 do local p = newproxy(true) "
                  "getmetatable(p).__gc = function() local l = ListInt() l:Add(i) "
                  "pcall(l.FindAll, l, function() return true end) end "
                  "_G['keep' .. i] = p end return 'ok'"),
              "ok");
    state->Close();
}

}  // namespace
}  // namespace tarvix::bridge::testing
