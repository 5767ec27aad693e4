// Device utility calls, the status bar, local notifications and the device and channel queries.

#include <gtest/gtest.h>
#include <unistd.h>

#include <fstream>
#include <thread>

#include "platform/core/Exception.hpp"
#include "platform/device/JavaMessages.hpp"
#include "platform/device/PushService.hpp"
#include "platform/engine/Application.hpp"
#include "platform/engine/Screen.hpp"
#include "shell/device/AndroidStatusBar.hpp"
#include "shell/device/AndroidTool.hpp"
#include "shell/device/NotifyPushMono.hpp"
#include "shell/device/PhoneState.hpp"
#include "shell/reports/report_fixture.hpp"

namespace tarvix::shell::testing {
namespace {

using States = AndroidStatusBar::States;

class DeviceServicesTest : public ReportFixture {};

TEST_F(DeviceServicesTest, DeviceUtilityStartsWithTheAdvertisingIdAndGuardsItsCalls) {
    AndroidTool& tool = AndroidTool::instance();
    bridge->SetAnswer("com.android.me.tool.DeviceUtil.GetWifiLevel", int32_t{3});
    bridge->ThrowOn("com.android.me.tool.DeviceUtil.isEmulator", "java.lang.RuntimeException", "no");
    // The first use fetches the activity and passes it to InitOAID before the requested call goes
    // out, which is why the expected list begins with two calls that the test did not ask for.
    EXPECT_EQ(tool.SDKCallInt("GetWifiLevel"), 3);
    // A Java exception does not reach the caller: the answer is false and one error is logged.
    EXPECT_FALSE(tool.SDKCallBool("isEmulator"));
    EXPECT_EQ(logged(engine::LogType::Error).size(), 1u);
    EXPECT_EQ(bridge->CallTexts(),
              (std::vector<std::string>{"com.tarvix.player.TarvixPlayer.currentActivity",
                                        "com.android.me.tool.DeviceUtil.InitOAID(<android.app.Activity#0>)",
                                        "com.android.me.tool.DeviceUtil.GetWifiLevel()",
                                        "com.android.me.tool.DeviceUtil.isEmulator()"}));
}

TEST_F(DeviceServicesTest, MissingActivityIsFetchedAgainOnNextUse) {
    bridge->ThrowOn("com.tarvix.player.TarvixPlayer.currentActivity", "java.lang.IllegalStateException",
                    "none");
    AndroidTool& tool = AndroidTool::instance();
    EXPECT_EQ(tool.aContext(), nullptr);
    // The new bridge has no failure set, and it must also be installed, since replacing the
    // fixture's pointer alone would leave the old one in use. The second lookup succeeds because
    // the earlier null was not kept.
    bridge = std::make_shared<device::RecordingJavaBridge>();
    device::JavaBridge::Install(bridge);
    EXPECT_NE(tool.aContext(), nullptr);
}

TEST_F(DeviceServicesTest, ChannelComesFromTheSdkTheManifestOrThePackage) {
    struct Case {
        const char* name;
        bool usingSdk;
        std::optional<std::string> sdk, manifest, package;
        std::string expected;
    };
    // With the SDK, a manifest value wins over the SDK's, and an empty text counts as no value.
    // Without it, the package's channel decides. "synctest" is the answer when none of the sources
    // has one.
    const std::vector<Case> cases = {
        {"sdk only", true, "sdk1", "", std::nullopt, "sdk1"},
        {"manifest wins", true, "sdk1", "man1", std::nullopt, "man1"},
        {"both empty", true, "", "", std::nullopt, "synctest"},
        {"package", false, std::nullopt, std::nullopt, "pkg1", "pkg1"},
        {"nothing", false, std::nullopt, std::nullopt, std::nullopt, "synctest"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        SystemDefine::usingSdk = c.usingSdk;
        // The file goes before each case, because the channel set for the "package" case would
        // otherwise also answer the "nothing" case after it.
        std::filesystem::remove(std::filesystem::path(engine::Application::DataPath()) / "Resources" /
                                "SPID.txt");
        if (c.package) setChannel(*c.package);
        if (c.sdk) bridge->SetAnswer("android.app.Activity.getSpId", *c.sdk);
        if (c.manifest) bridge->SetAnswer("com.android.me.tool.ManifestUtil.getString", *c.manifest);
        EXPECT_EQ(Util::GetChannel(), c.expected);
    }
    // The flag is static and must be off here, so that the channels set below are read from the
    // package.
    SystemDefine::usingSdk = false;
    setChannel("develop");
    EXPECT_TRUE(Util::IsDevSPID());
    setChannel("prod01");
    EXPECT_FALSE(Util::IsDevSPID());
}

TEST_F(DeviceServicesTest, NetworkAndBuildQueries) {
    using engine::NetworkReachability;
    struct Case {
        NetworkReachability reachability;
        int32_t info;
        const char* text;
        bool available;
    };
    // The three states map to the codes 0, 1 and 2. Carrier data and local network both count as
    // available; only a missing connection does not.
    for (const Case& c : {Case{NetworkReachability::ReachableViaCarrierDataNetwork, 0, "2G/3G/4G", true},
                          Case{NetworkReachability::ReachableViaLocalAreaNetwork, 1, "Wifi", true},
                          Case{NetworkReachability::NotReachable, 2, "NotConnected", false}}) {
        engine::Application::SetInternetReachability(c.reachability);
        EXPECT_EQ(Util::GetNetInfo(), c.info);
        EXPECT_EQ(Util::GetNetStr(), c.text);
        EXPECT_EQ(Util::NetAvailable(), c.available);
    }
    // Reachability is static engine state, so the loop's last value, not reachable, is replaced
    // before the remaining queries.
    engine::Application::SetInternetReachability(NetworkReachability::ReachableViaLocalAreaNetwork);
    std::string mac = Util::GetMac();
    EXPECT_FALSE(mac.empty());
    // Two calls must agree: the address may serve as an identifier, so it has to stay the same
    // while the program runs.
    EXPECT_EQ(Util::GetMac(), mac);
    SystemDefine::IOSAppClientSecret = "from-settings";
    EXPECT_EQ(Util::GetIOSAppClientSecret(), "from-settings");
    EXPECT_EQ(Util::GetDeviceOperators(), "CHINA MOBILE");
    EXPECT_EQ(Util::GetGroup(), "az");
    bridge->SetAnswer("com.android.me.tool.DeviceUtil.isEmulator", true);
    EXPECT_EQ(Util::GetDeviceModelName(), "Simulate");
    // One Java method feeds both queries, so changing its answer tells the kept value apart from
    // the fresh one.
    bridge->SetAnswer("android.app.Activity.getGameCustomParam", std::string("res-a"));
    EXPECT_EQ(Util::GetSpeRes(), "res-a");
    bridge->SetAnswer("android.app.Activity.getGameCustomParam", std::string("res-b"));
    EXPECT_EQ(Util::GetSpeRes(), "res-a");     // read once
    EXPECT_EQ(Util::GetUniteSPID(), "res-b");  // read every time
}

TEST_F(DeviceServicesTest, AnAbsentSpecialResourceSetIsReadOnceAsWell) {
    // A Java null comes out as an empty text. "Already read" therefore has to be recorded apart
    // from the value, or an empty result would be asked for again.
    bridge->SetAnswer("android.app.Activity.getGameCustomParam", std::monostate{});  // Java null
    EXPECT_EQ(Util::GetSpeRes(), "");
    bridge->SetAnswer("android.app.Activity.getGameCustomParam", std::string("res-late"));
    EXPECT_EQ(Util::GetSpeRes(), "") << "the first answer, none, is kept";
    size_t reads = 0;
    // The comparison adds 1 for each matching call, so reads is the number of times Java was
    // really asked.
    for (const std::string& call : bridge->CallTexts())
        reads += call.find("getGameCustomParam") != std::string::npos;
    EXPECT_EQ(reads, 1u);
}

class StatusBarTest : public ReportFixture {
protected:
    // The window calls made on the UI thread, after running it.
    std::vector<std::string> windowCalls() {
        // Window changes are queued for the UI thread, so the queue has to run before there is
        // anything to collect.
        bridge->RunUiThread();
        std::vector<std::string> calls;
        for (const auto& call : bridge->Calls()) {
            // Calls made on other threads and other methods are left out, which keeps helper calls
            // from disturbing the comparison.
            if (call.onUiThread && (call.method == "setFlags" || call.method == "setSystemUiVisibility" ||
                                    call.method == "setStatusBarColor")) {
                // setFlags takes two arguments, the flags and the mask; the other two methods take
                // one, so the second is added only when present.
                calls.push_back(call.method + "(" + device::Describe(call.args[0]) +
                                (call.args.size() > 1 ? ", " + device::Describe(call.args[1]) : "") + ")");
            }
        }
        // Clearing the record makes each use report just what happened since the one before.
        bridge->ClearCalls();
        return calls;
    }
    static std::string Flags(int32_t flags) { return std::to_string(flags); }
    static inline const std::string kMask = std::to_string(AndroidStatusBar::kManagedWindowFlags);
};

TEST_F(StatusBarTest, FlagsChangeUnderTheMaskOfManagedFlags) {
    EXPECT_EQ(AndroidStatusBar::statusBarState(), States::Unknown);
    // The first use already sends the colour. Java integers are signed, so 0xFF000000 appears as
    // -16777216.
    EXPECT_EQ(windowCalls(), std::vector<std::string>{"setStatusBarColor(-16777216)"});
    AndroidStatusBar::setStatusBarState(States::TranslucentOverContent);
    EXPECT_EQ(windowCalls(),
              (std::vector<std::string>{"setFlags(" + Flags(0x800 | 0x100 | 0x4000000) + ", " + kMask + ")",
                                        "setSystemUiVisibility(1024)"}));
    AndroidStatusBar::setStatusBarState(States::TranslucentOverContent);
    EXPECT_TRUE(bridge->Calls().empty());                 // same value: no Java call
    AndroidStatusBar::setStatusBarState(States::Hidden);  // keeps the translucent flag
    // Against the previous call, 0x800 gives way to 0x400, while 0x100 and 0x4000000 stay. The
    // mask is the same for each change, so a managed flag missing from the first argument is
    // cleared.
    EXPECT_EQ(windowCalls(),
              (std::vector<std::string>{"setFlags(" + Flags(0x400 | 0x100 | 0x4000000) + ", " + kMask + ")",
                                        "setSystemUiVisibility(0)"}));
    AndroidStatusBar::setStatusBarState(States::Visible);
    AndroidStatusBar::setStatusBarState(States::Hidden);  // after Visible: not translucent
    // The calls of the two changes above are run and dropped; what counts here is the resulting
    // flag value, now without 0x4000000.
    windowCalls();
    EXPECT_EQ(AndroidStatusBar::flagsValue(), 0x400 | 0x100);
    AndroidStatusBar::setStatusBarColor(0xFF102030u);
    // 0xFF102030 read as a signed number is -15720400. Setting a colour also adds 0x80000000 to
    // the current flags; the cast is needed because that bit does not fit a positive int32_t.
    EXPECT_EQ(windowCalls(), (std::vector<std::string>{
                                 "setStatusBarColor(-15720400)",
                                 "setFlags(" + Flags(static_cast<int32_t>(0x80000000u | 0x400 | 0x100)) +
                                     ", " + kMask + ")"}));
    AndroidStatusBar::setDimmed(true);
    EXPECT_EQ(windowCalls(), std::vector<std::string>{"setSystemUiVisibility(1)"});
    EXPECT_FALSE(engine::Screen::FullScreen());
}

TEST_F(StatusBarTest, NothingHappensOffAndroid) {
    engine::Application::SetPlatform(engine::RuntimePlatform::LinuxPlayer);
    AndroidStatusBar::setStatusBarState(States::Hidden);
    AndroidStatusBar::setStatusBarColor(0xFF00FF00u);
    engine::Application::SetPlatform(engine::RuntimePlatform::Android);
    // The state is remembered off Android too, but no work is queued for the UI thread. The
    // platform is static and is set back before the checks.
    EXPECT_EQ(AndroidStatusBar::statusBarState(), States::Hidden);
    EXPECT_EQ(bridge->PendingUiWork(), 0u);
}

class NotificationTest : public ReportFixture {
protected:
    void SetUp() override {
        ReportFixture::SetUp();
        // The component sits on the entry object created by the base SetUp, and one frame runs so
        // that it has started before a test sends requests or messages.
        entry->GetGameObject()->AddComponent<NotifyPushMono>();
        frames(1);
    }
    // The date is filled in for each request, so the interval alone decides between a delay and a
    // date.
    static LocalPushParams Params(int32_t id, const char* content, int32_t interval) {
        LocalPushParams params;
        params.notifyId = id;
        params.content = content;
        params.title = "t";
        params.timeInterval = interval;
        params.builderId = 9;
        params.year = 2027;
        params.month = 1;
        params.day = 2;
        return params;
    }
};

TEST_F(NotificationTest, RequestsReplaceByIdAndPickDelayOrDate) {
    EXPECT_EQ(device::PushService::Current().ReceiverName(), "Main");
    LocalPushParams first = Params(5, "first", 60);
    first.extras.emplace();
    NotifyPushMono::AddLocalPushNotification(first);
    // Id 5 is used again, so this request replaces the first one, and three requests leave two
    // pending. Its interval is 0, so no delay is set and the date applies.
    LocalPushParams second = Params(5, "second", 0);
    second.extras = {{{"reward", "gold \"x\""}, {"n", "3"}}};
    NotifyPushMono::AddLocalPushNotification(second);
    NotifyPushMono::AddLocalPushNotification(Params(6, "other", 60));
    const auto& pending = device::PushService::Current().Pending();
    ASSERT_EQ(pending.size(), 2u);
    const device::ScheduledNotification& five = pending.at(5);
    EXPECT_EQ(five.content, "second");
    // The request asked for builder 9, but the scheduled notification carries 0.
    EXPECT_EQ(five.builderId, 0);
    EXPECT_FALSE(five.delay.has_value());
    EXPECT_EQ(five.year, 2027);
    // The extras keep the order in which they were given, values are written as JSON strings, and
    // the inner quotes are escaped.
    EXPECT_EQ(five.extras, "{\"reward\":\"gold \\\"x\\\"\",\"n\":\"3\"}");
    EXPECT_EQ(pending.at(6).delay, 60);
    // Extras that were not set stay absent, which differs from an empty set; the next test covers
    // that case.
    EXPECT_FALSE(pending.at(6).extras.has_value());
}

TEST_F(NotificationTest, EmptyExtrasAreAnEmptyObject) {
    LocalPushParams params = Params(1, "c", 10);
    params.extras.emplace();
    NotifyPushMono::AddLocalPushNotification(params);
    EXPECT_EQ(device::PushService::Current().Pending().at(1).extras, "{}");
}

TEST_F(NotificationTest, OpeningExtrasAreHandedOutOnce) {
    // The first message carries usable extras. The next three have none, have the wrong kind or
    // cannot be parsed, and they must neither raise an error nor overwrite what is waiting.
    device::JavaMessages::Send("Main", "OnOpenNotification", R"({"extras":{"act":"mail","n":3,"ok":true}})");
    device::JavaMessages::Send("Main", "OnOpenNotification", R"({"title":"no extras"})");
    device::JavaMessages::Send("Main", "OnOpenNotification", R"({"extras":"not an object"})");
    device::JavaMessages::Send("Main", "OnOpenNotification", "broken {");
    auto extras = NotifyPushMono::TakeOpenActiveParam();
    ASSERT_TRUE(extras.has_value());
    // Values that are not strings are turned into text: the number 3 becomes "3" and true becomes
    // "true".
    EXPECT_EQ(*extras, (std::map<std::string, std::string>{{"act", "mail"}, {"n", "3"}, {"ok", "true"}}));
    EXPECT_FALSE(NotifyPushMono::TakeOpenActiveParam().has_value());
}

}  // namespace
}  // namespace tarvix::shell::testing

namespace tarvix::shell::testing {
namespace {

TEST(PhoneStateTest, EachPingAnswerReportsThePreviousPing) {
    PhoneState& phone = PhoneState::instance();
    // The ping is static. Without an earlier one there is nothing to report, so the first call
    // answers 0 and merely starts a measurement.
    PhoneState::ping.reset();
    EXPECT_EQ(phone.GetPingVal("127.0.0.1"), 0);
    while (!PhoneState::ping->IsDone()) std::this_thread::yield();
    // The time is read from the finished ping before the next call, because that call replaces it
    // with a new one.
    int32_t measured = PhoneState::ping->Time();
    EXPECT_GE(measured, 0);
    // The answer belongs to the ping before, so a bad address does not show here. Its failure
    // appears as -1 in the call after it, although that call names a good address.
    EXPECT_EQ(phone.GetPingVal("not an address"), measured);
    while (!PhoneState::ping->IsDone()) std::this_thread::yield();
    EXPECT_EQ(phone.GetPingVal("127.0.0.1"), -1);
    PhoneState::ping.reset();
}

TEST(PhoneStateTest, BatteryLevelFromTheSystemFile) {
    // The process id in the name keeps test processes that run side by side from sharing the file.
    auto file =
        std::filesystem::temp_directory_path() / ("tarvix_battery_capacity_" + std::to_string(::getpid()));
    PhoneState::batteryFile = file.string();
    struct Case {
        const char* contents;  // null: no file
        int32_t level;
    };
    // A trailing newline, as system files have, is accepted. Text without a number, an empty file
    // and a missing file all give -1.
    for (const Case& c : {Case{"57\n", 57}, Case{"abc", -1}, Case{"", -1}, Case{nullptr, -1}}) {
        // The file is removed before each case, so the null case finds none. Otherwise the
        // contents of the case before would be read.
        std::filesystem::remove(file);
        if (c.contents) std::ofstream(file) << c.contents;
        EXPECT_EQ(PhoneState::instance().GetBatteryLevel(), c.level) << (c.contents ? c.contents : "no file");
    }
    std::filesystem::remove(file);
    // The path is static, so it is set back for whatever reads the battery level later.
    PhoneState::batteryFile = "/sys/class/power_supply/battery/capacity";
}

}  // namespace
}  // namespace tarvix::shell::testing
