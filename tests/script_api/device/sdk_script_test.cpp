// Scripts drive the publisher SDK, receive its events and reach the device services.
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <algorithm>

#include "device_script_fixture.hpp"
#include "platform/device/CrashReporter.hpp"
#include "platform/device/JavaMessages.hpp"

namespace tarvix::script_api::testing {
namespace {

// These tests drive the SDK members from Lua and check both directions of traffic. A script
// registers handlers or calls members; `message` then plays the Java side's replies, while
// `activityCalls` reads what went out through the recording bridge. Other results are read from
// pending notifications, posted forms or C++ settings. The base SetUp installs a new bridge and
// creates the entry component before each test, so expected call lists start empty. Settings such
// as usingSdk are switched inside a test and are not put back there.
class SdkScriptTest : public DeviceScriptFixture {
protected:
    // A null `argument` uses the separate send without an argument, so it is not the same message
    // as an empty string.
    static void message(const char* method, const char* argument = nullptr) {
        if (argument) {
            device::JavaMessages::Send(shell::RuvoSDKCallback::kObjectName, method, argument);
        } else {
            device::JavaMessages::SendWithoutArgument(shell::RuvoSDKCallback::kObjectName, method);
        }
    }
    // Keeps the recording order and drops records of other kinds, so that a whole list can be
    // compared exactly. The text holds class, method and quoted arguments, as the expected strings
    // below show.
    std::vector<std::string> activityCalls() const {
        std::vector<std::string> calls;
        for (const auto& call : javaBridge->Calls()) {
            if (call.kind == "call") calls.push_back(call.Text());
        }
        return calls;
    }
};

// Init, login and the other lists keep every handler, even the same function added twice, whereas
// a new permission handler replaces the one before it. The second init handler raises an error,
// yet "init3" still follows "init1".
TEST_F(SdkScriptTest, ScriptHandlersRunInOrderPastAFailingOne) {
    ASSERT_TRUE(script(R"(
        seen = {}
        local function note(text) seen[#seen + 1] = text end
        Export2Lua.SDKAddInitSucHandle(function() note("init1") end)
        Export2Lua.SDKAddInitSucHandle(function() error("handler broke") end)
        Export2Lua.SDKAddInitSucHandle(function() note("init3") end)
        local login = function(channel, user, name) note("login " .. channel .. " " .. user .. " " .. tostring(name)) end
        Export2Lua.SDKAddLoginSucHandle(login)
        Export2Lua.SDKAddLoginSucHandle(login)
        Export2Lua.SDKAddSwitchSucHandle(function(channel, user) note("switch " .. user) end)
        Export2Lua.SDKAddLogoutHandle(function() note("logout") end)
        Export2Lua.SDKAddPaySucHandle(function() note("pay") end)
        Export2Lua.SDKAddOnPermissionSucHandle(function(code) note("f " .. code) end)
        Export2Lua.SDKAddOnPermissionSucHandle(function(code) note("g " .. code) end)
        Export2Lua.SDKAddInitSucHandle(nil)
    )"));
    message("OnInitSuc");
    message("OnLoginSuc", R"({"userId":"5","username":"\u82f1\ud83d\ude00"})");
    // The same method with isSwitchAccount set goes to the switch handlers instead of the login
    // ones, so user 7 shows up once, as "switch 7", and no third login is noted.
    message("OnLoginSuc", R"({"isSwitchAccount":true,"userId":"7"})");
    message("OnLogout");
    message("OnPaySuc");
    // Two permission handlers were added, but just the later one answers: "g 3" is noted and "f 3"
    // is not.
    message("OnRequestPermissionSuc", "3");
    EXPECT_EQ(run("return table.concat(seen, ',')"),
              "init1,init3,login synctest 5 \xe8\x8b\xb1\xf0\x9f\x98\x80,login synctest 5 "
              "\xe8\x8b\xb1\xf0\x9f\x98\x80,"
              "switch 7,logout,pay,g 3");
    EXPECT_FALSE(logged(bridge::Logger::Level::Error).empty());  // the failing handler went to the error log
}

// One script runs twice with only usingSdk changed in between, so a difference in the recorded
// calls comes from that flag.
TEST_F(SdkScriptTest, PaymentRoleDataAndUploadsNeedAnSdkBuild) {
    const char* calls = R"(
        local paid = GlobalExport.Pay({buyNum = 1, price = 600, roleId = "r1", serverId = "3", productName = "\u{5143}",
                                       notifyUrl = "ignored", vip = "high"})
        Export2Lua.SDKLogSelectServer(3, "S3")
        Export2Lua.SDKLog(2, "r1", "name", "10", 3, "S3", 5, "t0", "t1", 1)
        Export2Lua.SDKUploadEvent("ev", 17)
        Export2Lua.requestPermission(0, "android.permission.RECORD_AUDIO")
        return paid
    )";
    // Without the SDK flag Pay returns false and the payment, role data and event calls send
    // nothing to the activity. The permission request does not depend on the flag and still goes
    // out.
    EXPECT_EQ(run(calls), "false");
    EXPECT_EQ(activityCalls(),
              std::vector<std::string>{
                  "android.app.Activity.requestPermission(0, \"android.permission.RECORD_AUDIO\")"});
    // The permission request of the first run would otherwise stand at the head of the second
    // list.
    javaBridge->ClearCalls();
    shell::SystemDefine::usingSdk = true;
    EXPECT_EQ(run(calls), "true");
    // Pay fills absent texts with null and absent numbers with 0. The text vip "high" also becomes
    // 0, and the script's notifyUrl is not passed on. extData joins server and role as "3|r1|".
    // SDKLogSelectServer sends dataType 1 with just the server fields set, while SDKLog hands its
    // ten arguments over in the order of the JSON keys from dataType to vip, except that 5 lands
    // in coinNum.
    EXPECT_EQ(
        activityCalls(),
        (std::vector<std::string>{
            "android.app.Activity.pay(\"{\"buyNum\":1,\"coinNum\":0,\"extData\":\"3|r1|\",\"price\":600,"
            "\"productId\":null,\"productName\":\"\\u5143\",\"productDesc\":null,\"roleId\":\"r1\","
            "\"roleName\":null,\"roleLevel\":0,\"serverId\":\"3\",\"serverName\":null,\"vip\":0,"
            "\"orderNo\":null,\"orderName\":null,\"notifyUrl\":null}\")",
            "android.app.Activity.submitExtraData(\"{\"dataType\":1,\"roleId\":null,\"roleName\":null,"
            "\"roleLevel\":null,\"serverId\":3,\"serverName\":\"S3\",\"coinNum\":0,\"roleCreateTime\":null,"
            "\"roleLevelUpTime\":null,\"vip\":0}\")",
            "android.app.Activity.submitExtraData(\"{\"dataType\":2,\"roleId\":\"r1\",\"roleName\":\"name\","
            "\"roleLevel\":\"10\",\"serverId\":3,\"serverName\":\"S3\",\"coinNum\":5,\"roleCreateTime\":"
            "\"t0\","
            "\"roleLevelUpTime\":\"t1\",\"vip\":1}\")",
            "android.app.Activity.UploadEvent(\"ev\", 17)",
            "android.app.Activity.requestPermission(0, \"android.permission.RECORD_AUDIO\")"}));
}

// Whole numbers outside the 32-bit range keep their low 32 bits, read as signed; NaN and
// infinities become 0. The rule is the same for payments and for notifications.
TEST_F(SdkScriptTest, NumbersBeyondThirtyTwoBitsAndNaNReadAsIntegerArguments) {
    // With the flag off, Pay would record no call and calls[0] would not exist.
    shell::SystemDefine::usingSdk = true;
    ASSERT_TRUE(
        script("GlobalExport.Pay({buyNum = 2^32 + 5, coinNum = 0/0, price = -2^31 - 1, vip = 1e300, "
               "roleLevel = -1/0})"));
    const std::vector<std::string> calls = activityCalls();
    ASSERT_EQ(calls.size(), 1u);
    // 2^32 + 5 leaves 5 once the multiple of 2^32 is gone, and 0/0 is NaN, hence 0.
    EXPECT_THAT(calls[0], ::testing::HasSubstr("\"buyNum\":5,\"coinNum\":0,"));
    // -2^31 - 1 is -2147483649, one below the smallest signed value, so it wraps round to the
    // largest, 2147483647.
    EXPECT_THAT(calls[0], ::testing::HasSubstr("\"price\":2147483647,"));
    EXPECT_THAT(calls[0], ::testing::HasSubstr("\"roleLevel\":0,"));
    // 1e300 is a multiple of 2^32, so its low 32 bits are all zero.
    EXPECT_THAT(calls[0], ::testing::HasSubstr("\"vip\":0,"));
    ASSERT_TRUE(
        script("GlobalExport.RegisterLocalPushNotification({notifyId = 2^32 + 7, year = 1e10, "
               "month = 0/0, day = -2^40 - 3, title = 't', content = 'c'})"));
    const auto& pending = device::PushService::Current().Pending();
    // The id wraps as well: 2^32 + 7 is filed under 7. The check must stop the test on failure,
    // because at(7) throws for a missing key.
    ASSERT_EQ(pending.count(7), 1u);
    // 1e10 - 2 * 4294967296 = 1410065408.
    EXPECT_EQ(pending.at(7).year, 1410065408);
    EXPECT_EQ(pending.at(7).month, 0);
    // -2^40 is a multiple of 2^32 and drops out, which leaves -3.
    EXPECT_EQ(pending.at(7).day, -3);
}

TEST_F(SdkScriptTest, DeviceMembersForwardToTheUtilityClasses) {
    // Answers are keyed by full class and method name and must be in place before the script asks.
    // CallAndroidToolsInt takes the method name from the script, so "Custom" finds its answer in
    // the same class.
    javaBridge->SetAnswer("com.android.me.tool.DeviceUtil.GetCurBatteryVal", int32_t{80});
    javaBridge->SetAnswer("com.android.me.tool.DeviceUtil.Custom", int32_t{9});
    // The Java exception comes back to the script as an error carrying its message, which is why
    // the OpenUrl case below expects "error: no store".
    javaBridge->ThrowOn("com.android.me.tool.DeviceUtil.LaunchAppDetail",
                        "android.content.ActivityNotFoundException", "no store");
    expectCases({
        {"return Export2Lua.GetBatteryLevel()", "80"},
        {"return Export2Lua.CallAndroidToolsInt('Custom')", "9"},
        {"return Export2Lua.IsSimulate()", "false"},
        {"return Export2Lua.GetCpuBuildName()", ""},
        {"return type(Export2Lua.GetCpuName())", "string"},
        {"return Export2Lua.CopyText('copied')", "true"},
        {"Export2Lua.CopyText('read back') return GuiUtility.systemCopyBuffer", "read back"},
        {"return Export2Lua.OpenUrl('https://example.invalid/page')", "error: no store"},
        {"return Export2Lua.HasUserCenter()", "false"},
        {"return GlobalExport.GetOAID()", ""},
        {"return Export2Lua.GetSPID()", "synctest"},
        {"return Util.GetGroup() .. Util.GetNetStr() .. tostring(Util.NetAvailable)", "azWifitrue"},
        {"return Export2Lua.GetStatusBarOri()", "0"},
    });
    // GetOAID returned an empty text in the cases above; it has a value only after this message
    // has been delivered.
    device::JavaMessages::Send(shell::RuvoSDKCallback::kObjectName, "OnGetOaidSuc", "oaid-9");
    EXPECT_EQ(run("return GlobalExport.GetOAID()"), "oaid-9");
}

// Unlike the permission handler, a second orientation handler joins the first, and both receive
// the orientation as a number: LandscapeLeft arrives as 3.
TEST_F(SdkScriptTest, OrientationHandlersAccumulateInOrder) {
    ASSERT_TRUE(script(R"(
        seen = {}
        Export2Lua.RegisteStatusBarOriEvent(function(o) seen[#seen + 1] = "f" .. o end)
        Export2Lua.RegisteStatusBarOriEvent(function(o) seen[#seen + 1] = "g" .. o end)
    )"));
    shell::AndroidTool::fAndroidOrientationChange.Raise(engine::DeviceOrientation::LandscapeLeft);
    EXPECT_EQ(run("return table.concat(seen, ',')"), "f3,g3");
}

TEST_F(SdkScriptTest, IdsTelemetryMarksAndStatusBar) {
    ASSERT_TRUE(script("Export2Lua.SetAccountCharId('acc1', 'role1')"));
    EXPECT_EQ(shell::LogicManager::sAccountId, "acc1");
    EXPECT_EQ(shell::LogicManager::sCharID, "role1");
    // The second id, the role, is also handed to the crash reporter; the account id is not used
    // there.
    EXPECT_EQ(device::CrashReporter::Current().UserId(), "role1");
    // Must be set before the marks are sent, since the loopback server's address is known only at
    // run time.
    shell::SystemDefine::uploadPath = base + "/report";
    ASSERT_TRUE(script("Export2Lua.Rig(4, 'a', 1) Export2Lua.RigGuide(4, 'b', 2, 3)"));
    // The posts finish while frames run, so the loop steps until both have arrived. The limit ends
    // the wait when one never does, and the size check below then fails.
    for (int i = 0; i < 2000000 && reportServer->Requests(report_server::Service::Telemetry).size() < 2; ++i)
        frames(1);
    auto records = reportServer->Requests(report_server::Service::Telemetry);
    ASSERT_EQ(records.size(), 2u);
    // The two posts run side by side, so either may arrive first.
    const bool guideMarkSent = std::any_of(records.begin(), records.end(), [](const auto& record) {
        // The first form field holds the JSON record. RigGuide(4, 'b', 2, 3) puts 'b' in
        // mark_value, 2 in state and 3 in mark_nums, with the numbers written as texts.
        return record.form[0].second.find(
                   "\"mark_value\":\"b\",\"state\":\"2\",\"server_id\":\"0\",\"mark_nums\":\"3\"") !=
               std::string::npos;
    });
    EXPECT_TRUE(guideMarkSent);
    // A state set from its named constant reads back as the number 4. Setting 9 raises an error
    // that names the allowed range, 0 to 4.
    expectCases({
        {"AndroidStatusBar.statusBarState = AndroidStatusBar.States.Hidden return "
         "AndroidStatusBar.statusBarState",
         "4"},
        {"AndroidStatusBar.dimmed = true return AndroidStatusBar.dimmed", "true"},
        {"AndroidStatusBar.statusBarState = 9", "error: 0 to 4"},
        {"local go = Engine.GameObject('kb') return tostring(go:AddComponent(WXKeyBoard) ~= nil)", "true"},
    });
}

// Both registrations use id 4, so the second replaces the first. An argument that is not a table
// gives false instead of a script error.
TEST_F(SdkScriptTest, LocalNotificationsFromScriptTables) {
    expectCases({
        {"return GlobalExport.RegisterLocalPushNotification({notifyId = 4, title = 't', content = 'c', "
         "timeInterval = 60,"
         " extraData = {}})",
         "true"},
        {"return GlobalExport.RegisterLocalPushNotification({notifyId = 4, title = 't', content = 'later', "
         "year = 2027,"
         " month = 5, day = 6, extraData = {kind = 'mail', n = 2}})",
         "true"},
        {"return GlobalExport.RegisterLocalPushNotification('not a table')", "false"},
        {"return GlobalExport.GetNotifyOpenAct()", "nil"},
    });
    const auto& pending = device::PushService::Current().Pending();
    ASSERT_EQ(pending.size(), 1u);
    EXPECT_EQ(pending.at(4).content, "later");
    // The first registration had a timeInterval, the second a date; nothing of the earlier delay
    // may survive the replacement.
    EXPECT_FALSE(pending.at(4).delay.has_value());
    EXPECT_EQ(pending.at(4).month, 5);
    std::string extras = pending.at(4).extras.value_or("");
    // Lua gives no order for the keys of a table, so both orders are accepted. The number 2 is
    // written as the text "2".
    EXPECT_TRUE(extras == "{\"kind\":\"mail\",\"n\":\"2\"}" || extras == "{\"n\":\"2\",\"kind\":\"mail\"}")
        << extras;
    // The parameters of the opening notification are handed out once: the first read returns the
    // table, the next one nil.
    shell::NotifyPushMono::openActiveParam = std::map<std::string, std::string>{{"act", "mail"}};
    expectCases({
        {"local t = GlobalExport.GetNotifyOpenAct() return t.act", "mail"},
        {"return GlobalExport.GetNotifyOpenAct()", "nil"},
    });
    ASSERT_TRUE(script("Export2Lua.ClearNotificationById(4)"));
    EXPECT_TRUE(device::PushService::Current().Pending().empty());
}

}  // namespace
}  // namespace tarvix::script_api::testing
