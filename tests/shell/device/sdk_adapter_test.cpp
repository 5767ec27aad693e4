// The publisher SDK adapter: Java calls, JSON texts, and messages raising the result events.

#include <gtest/gtest.h>

#include "platform/device/JavaMessages.hpp"
#include "platform/engine/Screen.hpp"
#include "shell/device/AndroidTool.hpp"
#include "shell/device/RuvoSDKCallback.hpp"
#include "shell/device/RuvoSDKInterface.hpp"
#include "shell/device/SDKInterfaceDefault.hpp"
#include "shell/device/SdkJson.hpp"
#include "shell/reports/report_fixture.hpp"

namespace tarvix::shell::testing {
namespace {

// Tests start with the callback object set up, an adapter instance in place and an empty call
// list. Java results arrive as JavaMessages sent by name, and calls going out are read back from
// the bridge as text.
class SdkAdapterTest : public ReportFixture {
protected:
    void SetUp() override {
        ReportFixture::SetUp();
        RuvoSDKCallback::InitCallback();
        RuvoSDKInterface::Instance();  // fetches the activity
        // Clearing must come last: the calls made while fetching the activity would otherwise head
        // the exact CallTexts() lists compared below.
        bridge->ClearCalls();
    }
    // A null argument selects the send without argument, as OnLogout and OnPaySuc use it. An empty
    // string is not null and would still go through Send.
    static void message(const char* method, const char* argument = nullptr) {
        if (argument) {
            device::JavaMessages::Send(RuvoSDKCallback::kObjectName, method, argument);
        } else {
            device::JavaMessages::SendWithoutArgument(RuvoSDKCallback::kObjectName, method);
        }
    }
};

TEST(SdkJsonTest, StringsEscapeAsTheSdkExpects) {
    struct Case {
        const char* input;
        const char* json;
    };
    const std::vector<Case> cases = {
        {"plain 09 ~", "\"plain 09 ~\""},
        {"q\"b\\s/", "\"q\\\"b\\\\s/\""},
        {"\b\f\n\r\t\x01\x7f", "\"\\b\\f\\n\\r\\t\\u0001\\u007f\""},
        {"\xe8\x8b\xb1\xe9\x9b\x84", "\"\\u82f1\\u96c4\""},  // CJK
        {"\xf0\x9f\x98\x80", "\"\\ud83d\\ude00\""},          // a surrogate pair
        {"\xff", "\"\\ufffd\""},                             // not UTF-8
        {"\xe2\x82"
         "a",
         "\"\\ufffda\""},                               // truncated: one replacement
        {"\xed\xa0\x80", "\"\\ufffd\\ufffd\\ufffd\""},  // a surrogate: one per byte
    };
    for (const Case& c : cases) EXPECT_EQ(SdkJsonString(c.input), c.json) << c.input;
}

// The whole text is compared, so a moved key, an added space or a changed default fails here.
// Strings that were not set are written as null and never left out. The two types differ on
// roleLevel: it defaults to 0 in PayParams and to null in ExtraGameData.
TEST(SdkJsonTest, PaymentAndRoleDataKeepTheirKeyOrder) {
    PayParams pay;
    pay.buyNum = 1;
    pay.price = 600;
    // The last three bytes are U+540D in UTF-8, which shows that field values pass through the
    // same escaping as SdkJsonString, while the bars stay unchanged.
    pay.extData = "3|r1|\xe5\x90\x8d";
    pay.roleId = "r1";
    pay.currencyType = "CNY";
    EXPECT_EQ(pay.ToJson(),
              "{\"buyNum\":1,\"coinNum\":0,\"extData\":\"3|r1|\\u540d\",\"price\":600,\"productId\":null,"
              "\"productName\":null,\"productDesc\":null,\"roleId\":\"r1\",\"roleName\":null,\"roleLevel\":0,"
              "\"serverId\":null,\"serverName\":null,\"vip\":0,\"orderNo\":null,\"orderName\":null,"
              "\"notifyUrl\":null}");
    ExtraGameData role;
    role.dataType = ExtraGameData::TYPE_SELECT_SERVER;
    role.serverId = 3;
    role.serverName = "S3";
    EXPECT_EQ(
        role.ToJson(),
        "{\"dataType\":1,\"roleId\":null,\"roleName\":null,\"roleLevel\":null,\"serverId\":3,"
        "\"serverName\":\"S3\",\"coinNum\":0,\"roleCreateTime\":null,\"roleLevelUpTime\":null,\"vip\":0}");
}

// Parse is lenient about the type of a field but strict about the text as a whole: an odd value is
// converted or defaulted, whereas text that is not exactly one JSON object gives no result.
TEST(LoginResultTest, ParsesTheLoginAnswer) {
    // The field types are mixed on purpose: the flag is a string in capitals, userId a number that
    // becomes "7", age a string that becomes 18. rawData keeps its nested object as JSON text, and
    // an explicit null leaves realName empty.
    auto full = LoginResult::Parse(
        R"({"isSwitchAccount":"TRUE","userId":7,"username":"\u82f1","loginSign":"s","age":"18","rawData":{"a":[1]},"realName":null,"idCard":"x"})");
    ASSERT_TRUE(full.has_value());
    EXPECT_TRUE(full->isSwitchAccount);
    EXPECT_EQ(full->userId, "7");
    EXPECT_EQ(full->username, "\xe8\x8b\xb1");
    EXPECT_EQ(full->age, 18);
    EXPECT_EQ(full->rawData, "{\"a\":[1]}");
    EXPECT_FALSE(full->realName.has_value());
    // An unusable age becomes -1 and the rest of the answer still counts. 4294967296 is 2 to the
    // power 32, which would wrap to 0 if it were merely cut to 32 bits, so -1 shows that the range
    // is checked.
    for (const char* age : {"18.5", "\"abc\"", "4294967296"}) {
        auto parsed = LoginResult::Parse(std::string("{\"age\":") + age + "}");
        ASSERT_TRUE(parsed.has_value()) << age;
        EXPECT_EQ(parsed->age, -1) << age;
    }
    // In order: no text, an array, a bare string, an object cut off after its key, and a complete
    // object followed by more text.
    for (const char* bad : {"", "[]", "\"text\"", "{\"userId\":", "{} extra"}) {
        EXPECT_FALSE(LoginResult::Parse(bad).has_value()) << bad;
    }
}

TEST_F(SdkAdapterTest, OperationsCallTheActivityByName) {
    RuvoSDKInterface& sdk = RuvoSDKInterface::Instance();
    // SDKExit asks isSupportExit first and returns that answer; it calls exit() only after a true.
    // The list below therefore holds two questions but a single exit().
    bridge->QueueAnswer("android.app.Activity.isSupportExit", false);
    EXPECT_FALSE(sdk.SDKExit());
    bridge->QueueAnswer("android.app.Activity.isSupportExit", true);
    EXPECT_TRUE(sdk.SDKExit());
    sdk.Login();
    sdk.RequestPermission(3, "android.permission.CAMERA");
    // Java method names must match to the letter: this one keeps its capital U, while login and
    // requestPermission start in lower case.
    sdk.UploadCharge("u", "r", "o", 600, 1700000000);
    bridge->SetAnswer("android.app.Activity.getSpId", std::string("ch9"));
    EXPECT_EQ(sdk.GetSpId(), "ch9");
    // A JavaValue without content comes back as an empty optional, so a caller can tell a missing
    // parameter from an empty one.
    bridge->SetAnswer("android.app.Activity.getGameCustomParam", device::JavaValue());
    EXPECT_FALSE(sdk.GetGameCustomParam("bServer").has_value());
    // HasUserCenter answers false without asking Java, which is why the expected list has no entry
    // for it.
    EXPECT_FALSE(sdk.HasUserCenter());
    EXPECT_EQ(bridge->CallTexts(),
              (std::vector<std::string>{
                  "android.app.Activity.isSupportExit()",
                  "android.app.Activity.isSupportExit()",
                  "android.app.Activity.exit()",
                  "android.app.Activity.login()",
                  "android.app.Activity.requestPermission(3, \"android.permission.CAMERA\")",
                  "android.app.Activity.UploadCharge(\"u\", \"r\", \"o\", 600, 1700000000)",
                  "android.app.Activity.getSpId()",
                  "android.app.Activity.getGameCustomParam(\"bServer\")",
              }));
}

// An exception on the Java side does not reach the caller: the getter returns 0 and one error line
// carries the exception's class and message.
TEST_F(SdkAdapterTest, FailingJavaCallsAreLoggedAndGiveDefaults) {
    bridge->ThrowOn("android.app.Activity.getNotchTop", "java.lang.NoSuchMethodError", "getNotchTop");
    EXPECT_EQ(RuvoSDKInterface::Instance().GetNotchTop(), 0);
    auto errors = logged(engine::LogType::Error);
    // This has to be an ASSERT, since the next check reads errors[0].
    ASSERT_EQ(errors.size(), 1u);
    EXPECT_NE(errors[0].find("java.lang.NoSuchMethodError: getNotchTop"), std::string::npos);
}

TEST_F(SdkAdapterTest, MessagesRaiseTheirEventsInOrderPastAFailingHandler) {
    RuvoSDKInterface& sdk = RuvoSDKInterface::Instance();
    std::vector<std::string> seen;
    sdk.OnInitSuc.Add([&] { seen.push_back("init1"); });
    // The failure must stay inside this one handler: init3, added after it, still has to appear in
    // the list.
    sdk.OnInitSuc.Add([&] { throw std::runtime_error("handler broke"); });
    sdk.OnInitSuc.Add([&] { seen.push_back("init3"); });
    // userId is optional in the parsed answer; a "?" in the list would mean that it got lost on
    // the way.
    sdk.OnLoginSuc.Add([&](const LoginResult& r) { seen.push_back("login " + r.userId.value_or("?")); });
    sdk.OnSwitchSuc.Add([&](const LoginResult& r) { seen.push_back("switch " + r.userId.value_or("?")); });
    sdk.OnLogout.Add([&] { seen.push_back("logout"); });
    sdk.OnPaySuc.Add([&] { seen.push_back("pay"); });
    sdk.OnRequestPermissionSuc.Add(
        [&](int32_t code) { seen.push_back("permission " + std::to_string(code)); });
    sdk.OnGetNotchScreenSuc.Add([&](int32_t code) { seen.push_back("notch " + std::to_string(code)); });

    EXPECT_FALSE(RuvoSDKCallback::bInitComplete);
    message("OnInitSuc");
    EXPECT_TRUE(RuvoSDKCallback::bInitComplete);
    // The sign, card number and name are here to give the log check at the end something to find;
    // the event itself only shows userId.
    message("OnLoginSuc", R"({"userId":"5","loginSign":"secret","idCard":"110","realName":"N"})");
    // The same message name carries an account switch: isSwitchAccount sends the answer to
    // OnSwitchSuc, so the list shows "switch 7" and no second login.
    message("OnLoginSuc", R"({"isSwitchAccount":true,"userId":"7"})");
    // Text that does not parse raises neither the login nor the switch event.
    message("OnLoginSuc", "not json");
    // This raises OnLogout just as the OnLogout message does, hence the two "logout" entries in a
    // row.
    message("OnSwitchLogin");
    message("OnLogout");
    message("OnPaySuc");
    message("OnRequestPermissionSuc", "3");
    // A code that is not a number raises no event; it is not turned into permission 0.
    message("OnRequestPermissionSuc", "three");
    message("OnGetNotchScreenSuc", "0");
    // The Ex message raises none of the events subscribed to here, so "notch 0" stays the last
    // entry.
    message("OnGetNotchScreenSucEx", "1");
    EXPECT_EQ(seen, (std::vector<std::string>{"init1", "init3", "login 5", "switch 7", "logout", "logout",
                                              "pay", "permission 3", "notch 0"}));
    // Personal data of the login answer never reaches the log.
    for (engine::LogType type : {engine::LogType::Log, engine::LogType::Error, engine::LogType::Warning}) {
        for (const std::string& line : logged(type)) {
            EXPECT_EQ(line.find("secret"), std::string::npos);
            EXPECT_EQ(line.find("110"), std::string::npos);
        }
    }
}

TEST_F(SdkAdapterTest, SwitchAccountRaisesOnlyTheSwitchEventEvenWithoutALoginHandler) {
    RuvoSDKInterface& sdk = RuvoSDKInterface::Instance();
    int switches = 0;
    sdk.OnSwitchSuc.Add([&](const LoginResult&) { ++switches; });
    // No login handler exists yet, so the choice of the switch event cannot depend on one. The
    // second message is sent with a login handler added and without a userId, and still counts as
    // a switch only.
    message("OnLoginSuc", R"({"isSwitchAccount":true,"userId":"7"})");
    EXPECT_EQ(switches, 1);
    int logins = 0;
    sdk.OnLoginSuc.Add([&](const LoginResult&) { ++logins; });
    message("OnLoginSuc", R"({"isSwitchAccount":true})");
    EXPECT_EQ(switches, 2);
    EXPECT_EQ(logins, 0);
}

TEST_F(SdkAdapterTest, NotchAnswerOneLeavesFullScreenFirst) {
    // Start in full screen, as otherwise "windowed" in the handler would prove nothing.
    engine::Screen::SetFullScreen(true);
    std::vector<std::string> order;
    // The handler reads the screen mode while the event is running, so the recorded text shows the
    // order: full screen is left before handlers are called.
    RuvoSDKInterface::Instance().OnGetNotchScreenSuc.Add([&](int32_t code) {
        order.push_back("event " + std::to_string(code) +
                        (engine::Screen::FullScreen() ? " full" : " windowed"));
    });
    message("OnGetNotchScreenSuc", "1");
    EXPECT_EQ(order, std::vector<std::string>{"event 1 windowed"});
    EXPECT_EQ(bridge->CallTexts(),
              std::vector<std::string>{"android.app.Activity.setHasTransparentTitleNotchScreen()"});
}

TEST_F(SdkAdapterTest, OaidAndMemoryWarningReachTheirServices) {
    int warnings = 0;
    RuvoSDKCallback::onMemoryWarning = [&] { ++warnings; };
    message("OnGetOaidSuc", "oaid-1");
    message("OnDidReceiveMemoryWarning");
    // The callback is static and holds a reference to the local counter, so it must be taken off
    // before this test returns.
    RuvoSDKCallback::onMemoryWarning = nullptr;
    EXPECT_EQ(AndroidTool::sOAID, "oaid-1");
    EXPECT_EQ(warnings, 1);
}

TEST_F(SdkAdapterTest, InstanceIsInstalledOnlyWhileNoneIsSet) {
    // SetUp has already installed an instance through Instance(); without this reset the first
    // SetInstance would be refused as well.
    RuvoSDKInterface::ResetInstance();
    EXPECT_TRUE(RuvoSDKInterface::SetInstance(std::make_shared<SDKInterfaceWebGL>()));
    EXPECT_FALSE(RuvoSDKInterface::SetInstance(std::make_shared<SDKInterfaceDefault>()));
    // The value comes from SDKInterfaceWebGL, so the refused second SetInstance left the first
    // instance in place.
    EXPECT_EQ(RuvoSDKInterface::Instance().GetSpId(), "weixin");
    EXPECT_TRUE(RuvoSDKInterface::Instance().SDKExit());
    EXPECT_EQ(logged(engine::LogType::Log).back(), "SDKInterfaceWebGL Do Function: SDKExit");
    // This implementation logs its operations and makes no Java calls, even for SDKExit.
    EXPECT_TRUE(bridge->Calls().empty());
}

}  // namespace
}  // namespace tarvix::shell::testing
