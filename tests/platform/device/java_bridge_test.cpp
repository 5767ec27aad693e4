// The desktop Java bridge's default answers and the recording double's records, answers and throws.

#include <gtest/gtest.h>

#include "platform/device/DesktopJavaBridge.hpp"
#include "platform/device/RecordingJavaBridge.hpp"

namespace tarvix::device {
namespace {

TEST(DesktopJavaBridgeTest, AnswersAsADeviceWithoutTheSdk) {
    DesktopJavaBridge bridge;
    JavaValue activity = JavaValue(bridge.CurrentActivity());
    struct Case {
        const char* method;
        std::vector<JavaValue> args;
        JavaType result;
        JavaValue expected;
    };
    // Without an SDK the answer is the zero of the requested type: false, 0, an empty string, or
    // monostate for Void. getString is the exception, returning its last argument, the caller's
    // fallback.
    const std::vector<Case> cases = {
        {"isEmulator", {}, JavaType::Bool, false},
        {"GetWifiLevel", {}, JavaType::Int, int32_t{0}},
        {"getImei", {activity}, JavaType::String, std::string()},
        {"getString",
         {activity, std::string("SPID"), std::string("fallback")},
         JavaType::String,
         std::string("fallback")},
        {"login", {}, JavaType::Void, std::monostate{}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.method);
        EXPECT_EQ(bridge.CallStatic("com.android.me.tool.DeviceUtil", c.method, c.args, c.result),
                  c.expected);
    }
    EXPECT_EQ(bridge.GetStatic(kPlayerClass, "currentActivity", JavaType::Object), activity);
    auto window =
        std::get<JavaObject>(bridge.Call(bridge.CurrentActivity(), "getWindow", {}, JavaType::Object));
    EXPECT_NE(window, nullptr);
    bool ran = false;
    bridge.RunOnUiThread([&] { ran = true; });
    // The work ran inside the call, so the flag is already set with no waiting.
    EXPECT_TRUE(ran);
}

TEST(RecordingJavaBridgeTest, RecordsAnswersAndThrowsAsScripted) {
    RecordingJavaBridge bridge;
    // A queued answer is used up by one call, while a set answer stays. The first level()
    // therefore gives 3 and the second 7, although both were scripted beforehand.
    bridge.QueueAnswer("Util.level", int32_t{3});
    bridge.SetAnswer("Util.level", int32_t{7});
    bridge.ThrowOn("Util.broken", "java.lang.NoSuchMethodError", "broken");
    std::vector<JavaValue> args = {std::string("a"), int32_t{1}};
    EXPECT_EQ(bridge.CallStatic("Util", "level", {}, JavaType::Int), JavaValue(int32_t{3}));
    EXPECT_EQ(bridge.CallStatic("Util", "level", {}, JavaType::Int), JavaValue(int32_t{7}));
    // Nothing was scripted for this method, so the answer is the empty value of the requested
    // type.
    EXPECT_EQ(bridge.CallStatic("Util", "name", args, JavaType::String), JavaValue(std::string()));
    try {
        bridge.CallStatic("Util", "broken", {}, JavaType::Void);
        ADD_FAILURE() << "no exception";
    } catch (const JavaException& e) {
        EXPECT_EQ(e.JavaClass(), "java.lang.NoSuchMethodError");
        EXPECT_STREQ(e.what(), "java.lang.NoSuchMethodError: broken");
    }
    // The call that threw is recorded too. Strings appear in quotes and numbers bare, which keeps
    // "1" and 1 apart.
    EXPECT_EQ(bridge.CallTexts(), (std::vector<std::string>{"Util.level()", "Util.level()",
                                                            "Util.name(\"a\", 1)", "Util.broken()"}));
}

TEST(RecordingJavaBridgeTest, UiThreadWorkWaitsUntilRun) {
    RecordingJavaBridge bridge;
    std::vector<int> order;
    // The lambda makes a bridge call of its own, which shows whether calls made during UI work are
    // marked as such.
    bridge.RunOnUiThread([&] {
        order.push_back(1);
        bridge.Call(bridge.CurrentActivity(), "setFlags", {}, JavaType::Void);
    });
    bridge.RunOnUiThread([&] { order.push_back(2); });
    EXPECT_TRUE(order.empty());
    EXPECT_EQ(bridge.RunUiThread(), 2u);
    EXPECT_EQ(order, (std::vector<int>{1, 2}));
    // The two RunOnUiThread requests are recorded first. The setFlags call is made only when the
    // work runs, so it comes third, at index 2.
    ASSERT_EQ(bridge.Calls().size(), 3u);
    EXPECT_TRUE(bridge.Calls()[2].onUiThread);
    EXPECT_EQ(bridge.Calls()[2].Text(), "android.app.Activity.setFlags()");
    bridge.SetNoActivity(true);
    EXPECT_EQ(bridge.CurrentActivity(), nullptr);
}

}  // namespace
}  // namespace tarvix::device
