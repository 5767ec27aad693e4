// The bridge's own scene object: scripts cannot destroy, deactivate, disable or re-parent it, so the
// tick that runs timers and script threads never stops in silence.
#include "server_fixture.hpp"

namespace tarvix::bridge::testing {
namespace {

// Tries the script calls that could stop or move the proxy object, through the object, its
// component and its transform, and expects the same refusal from each. The script globals set up
// first are shared by all later snippets, and a timer added at the end shows that the tick still
// runs.
class ServerProxyTest : public ServerFixture {};

TEST_F(ServerProxyTest, EveryWayToStopTheProxyFailsAndTheTickGoesOn) {
    constexpr const char* kRefused = "error: LuaSvrProxy belongs to the script bridge";
    ASSERT_TRUE(script("proxy = Engine.GameObject.Find('LuaSvrProxy') "
                       "component = proxy:GetComponent('TarvixSvrComponent') "
                       "other = Engine.GameObject('other')"));
    ASSERT_EQ(run("return proxy ~= nil and component ~= nil"), "true");
    // The last two rows show the limits of the refusal: writes that keep the proxy active pass,
    // and so does destroying an unrelated object. Destroying `other` comes last because the
    // re-parenting rows need its transform.
    expectCases({
        {"Engine.Object.Destroy(proxy)", kRefused},
        {"Engine.Object.Destroy(proxy, 1)", kRefused},
        {"Engine.Object.DestroyImmediate(proxy)", kRefused},
        {"Engine.Object.Destroy(component)", kRefused},
        {"Engine.Object.Destroy(proxy.transform)", kRefused},
        {"proxy:SetActive(false)", kRefused},
        {"component.enabled = false", kRefused},
        {"proxy.transform:SetParent(other.transform)", kRefused},
        {"proxy.transform:SetParent(other.transform, false)", kRefused},
        {"proxy.transform.parent = other.transform", kRefused},
        {"proxy:SetActive(true) component.enabled = true return 'ok'", "ok"},
        {"Engine.Object.Destroy(other) return 'ok'", "ok"},
    });
    ASSERT_TRUE(script("fired = false LuaTimer.Add(20, function() fired = true end)"));
    frames(4);
    EXPECT_EQ(run("return fired"), "true");
}

}  // namespace
}  // namespace tarvix::bridge::testing
