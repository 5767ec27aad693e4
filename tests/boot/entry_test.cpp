// The entry component's own handlers: the low-memory windows, and the scripts' version check.
#include <gtest/gtest.h>

#include <chrono>
#include <thread>

#include "ReportServer.hpp"
#include "boot_layers.hpp"
#include "platform/engine/Clock.hpp"
#include "platform/engine/EngineLog.hpp"
#include "platform/engine/FrameLoop.hpp"
#include "platform/engine/GameObject.hpp"
#include "platform/engine/Input.hpp"
#include "platform/engine/Time.hpp"
#include "shell/boot/GameManager.hpp"
#include "shell/boot/VersionQuery.hpp"
#include "shell/device/AndroidTool.hpp"
#include "shell/entry/Main.hpp"
#include "shell/facade/Facade.hpp"
#include "shell/settings/SystemDefine.hpp"
#include "shell/util/Util.hpp"

namespace tarvix::shell {
namespace {

// Drives the entry component and the scripts' version check in this process, on a clock that moves
// only when a test advances it. SetUp hands that clock to the frame loop, and the helpers advance
// it before each step, so handlers can be called at exact game times. Version checks talk to a
// real local server whose answers arrive in real time, so their loop sleeps as well as steps. Many
// settings used here are static and outlast a test, so each test sets the ones it depends on.
class SteppedEngine : public ::testing::Test {
protected:
    void SetUp() override {
        engine::FrameLoop::Reset(clock);
        boot_testing::BootLayers::reset();
    }
    void TearDown() override {
        boot_testing::BootLayers::reset();
        engine::FrameLoop::Reset();
        engine::EngineLog::Reset();
    }

    // Steps to the game time `seconds` (frames of at most 1 s).
    void stepTo(double seconds) {
        // The tolerance stops rounding from causing one more tiny frame. From 304 to 306.5 the
        // steps are 1, 1 and 0.5; a time already reached takes none.
        while (engine::Time::ScaledTimeExact() + 1e-9 < seconds) {
            clock->Advance(std::min(1.0, seconds - engine::Time::ScaledTimeExact()));
            engine::FrameLoop::Step();
        }
    }

    // A "GameManager" for the scripts' version check alone: once a test of this binary has
    // registered the layers, its Start would also boot, and the boot sets the content-hash flag.
    static core::Ref<GameManager> versionChecker(engine::GameObject& object) {
        core::Ref<GameManager> boot = object.AddComponent<GameManager>();
        // Set right after the component is added and before any frame is stepped, so that Start
        // already finds it.
        boot->runBoot = false;
        return boot;
    }

    // Runs the scripts' version check against the version service on `host` and returns its code.
    int32_t checkVersion(GameManager& boot, const std::string& host) {
        SystemDefine::serviceScheme = "http";
        // All five service hosts point at the same server, so the query reaches it whichever of
        // them the check uses.
        SystemDefine::SetServiceHosts(host, host, host, host, host);
        // -1 means no answer yet. It is also what the caller gets when the callback doesn't come
        // within the frame limit.
        int32_t code = -1;
        boot.CheckVersionInfo([&code](int32_t answer) { code = answer; });
        // At most 5000 frames of 0.02 s, which is 100 s on the stepped clock. Each unanswered
        // frame also sleeps 1 ms, so the server gets at least about 5 s of real time.
        for (int i = 0; i < 5000 && code == -1; ++i) {
            clock->Advance(0.02);
            engine::FrameLoop::Step();
            if (code == -1) std::this_thread::sleep_for(std::chrono::milliseconds(1));
        }
        return code;
    }

    // Shared with the frame loop: tests advance this object and the loop reads the time from it.
    std::shared_ptr<engine::ManualClock> clock = std::make_shared<engine::ManualClock>();
};

TEST_F(SteppedEngine, LowMemoryIsHandledOncePerFiveSecondsAfterTheFirst300) {
    Main::started = true;  // a later instance: no start sequence
    auto object = core::MakeRef<engine::GameObject>("Main");
    Main* entry = object->AddComponent<Main>().get();
    int sweeps = 0;
    auto sweep = Util::ClearMemoryAction::FromFunction([&sweeps] { ++sweeps; });
    Util::AddClearMemoryAction(sweep);
    struct Case {
        double time;
        int sweepsAfter;
    };
    // Times must ascend, as stepTo can't go back. 299 lies within the first 300 s; 301 is handled;
    // 304 is only 3 s after that and is dropped; 306.5 is 5.5 s after it and is handled again.
    const Case cases[] = {{299, 0}, {301, 1}, {304, 1}, {306.5, 2}};
    for (const Case& c : cases) {
        stepTo(c.time);
        entry->OnLowMemory();
        EXPECT_EQ(sweeps, c.sweepsAfter) << "at " << c.time << " s";
    }
    // The action list is static and the action refers to the local counter, so it has to be
    // removed before the test returns.
    Util::RemoveClearMemoryAction(sweep);
}

TEST_F(SteppedEngine, OrientationIsPolledOncePerSecondAndOnlyItsStateThenReported) {
    std::vector<engine::DeviceOrientation> reported;
    AndroidTool::fAndroidOrientationChange.Add(
        [&reported](engine::DeviceOrientation orientation) { reported.push_back(orientation); });
    const auto hookAt = [this](double time) {
        stepTo(time);
        Main::OnUpdateHandle();
    };
    hookAt(0.5);  // the first call only starts the clock of the poll
    engine::Input::SetDeviceOrientation(engine::DeviceOrientation::Portrait);
    hookAt(0.7);
    // Portrait is replaced before any poll has read it, so it must not show up in the reports.
    engine::Input::SetDeviceOrientation(engine::DeviceOrientation::LandscapeLeft);
    hookAt(1.4);
    EXPECT_TRUE(reported.empty()) << "no poll within a second of the last";
    // The poll's clock started at 0.5, so 1.4 is 0.9 s later and too early, while 1.6 is 1.1 s
    // later and polls.
    hookAt(1.6);
    EXPECT_EQ(reported, std::vector<engine::DeviceOrientation>{engine::DeviceOrientation::LandscapeLeft});
    EXPECT_EQ(SystemDefine::curDeviceOrientation, engine::DeviceOrientation::LandscapeLeft);
    hookAt(2.8);  // polled again, unchanged: nothing more
    EXPECT_EQ(reported.size(), 1u);
    // The event is static and its handler writes to a local vector, so it must be cleared before
    // that vector goes away.
    AndroidTool::fAndroidOrientationChange.Clear();
    engine::Input::Reset();
}

TEST_F(SteppedEngine, VersionCheckReportsEachCode) {
    report_server::ServerConfig config;
    config.key = "00112233445566778899aabbccddeeff";
    config.manifestVersion = "5";
    report_server::ReportServer server(config);
    ASSERT_TRUE(server.Start());
    // Client and server must hold the same key, or the check would not end in the codes expected
    // below.
    SystemDefine::key = config.key;
    auto object = core::MakeRef<engine::GameObject>("GameManager");
    core::Ref<GameManager> boot = versionChecker(*object);

    // Sets the content-hash flag on each call, since it is static and decides whether a query is
    // sent at all.
    const auto check = [&](bool usingCrc, const std::string& host) {
        SystemDefine::usingCrc = usingCrc;
        return checkVersion(*boot, host);
    };
    const std::string host = "127.0.0.1:" + std::to_string(server.Port());
    EXPECT_EQ(check(false, host), VersionQuery::kNoContentHash);
    // Has to stand before the next checks, whose queries would also be in this list.
    EXPECT_TRUE(server.Requests(report_server::Service::Version).empty())
        << "no query without content-hash names";
    EXPECT_EQ(check(true, host), VersionQuery::kOtherManifest);  // the loader names none here
    server.SetAnswer(report_server::Service::Version, report_server::AnswerMode::Malformed);
    EXPECT_EQ(check(true, host), VersionQuery::kMalformed);
    // Nothing listens on this port, so the connection is refused instead of answered.
    EXPECT_EQ(check(true, "127.0.0.1:" + std::to_string(report_server::ReportServer::UnusedPort())),
              VersionQuery::kNetworkError);
    engine::EngineObject::DestroyImmediate(object.get());
}

// The answers below name version "5" once trimmed; a long one must neither be taken nor logged whole.
TEST_F(SteppedEngine, VersionAnswerPastItsLimitFailsAndOnlyItsStartIsLogged) {
    struct Case {
        const char* name;
        size_t padding;  // spaces after "|5"
        int32_t code;
    };
    // "|5" takes two bytes, so a padding of the limit minus 2 makes an answer of exactly the
    // limit, which is still accepted. One more space is refused, and so is the last case with its
    // 4194304 spaces.
    const Case cases[] = {
        {"within the limit", VersionQuery::kMaxAnswerBytes - 2, VersionQuery::kOtherManifest},
        {"past the limit", VersionQuery::kMaxAnswerBytes - 1, VersionQuery::kNetworkError},
        {"far past the limit", size_t{4} << 20, VersionQuery::kNetworkError},
    };
    auto object = core::MakeRef<engine::GameObject>("GameManager");
    core::Ref<GameManager> boot = versionChecker(*object);
    SystemDefine::usingCrc = true;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // The padding is part of the server's configuration, so each case starts a server of its
        // own.
        report_server::ServerConfig config;
        config.key = "00112233445566778899aabbccddeeff";
        config.manifestVersion = "5" + std::string(c.padding, ' ');
        report_server::ReportServer server(config);
        ASSERT_TRUE(server.Start());
        SystemDefine::key = config.key;
        std::vector<std::string> logged;
        auto subscription = engine::EngineLog::Subscribe([&logged](const engine::LogMessage& message) {
            if (message.text.starts_with("DoCheckVersionInfo")) logged.push_back(message.text);
        });
        EXPECT_EQ(checkVersion(*boot, "127.0.0.1:" + std::to_string(server.Port())), c.code);
        // Done before the assertions below: a failing ASSERT returns at once, and the subscription
        // would then still refer to a vector that is gone.
        engine::EngineLog::Unsubscribe(subscription);
        ASSERT_FALSE(logged.empty());
        const std::string answerPart = logged.front().substr(logged.front().find(": ") + 2);
        // Allows 20 bytes over the logged limit for what the message adds around the cut answer.
        // An uncut 4 MiB answer would exceed this by far.
        EXPECT_LE(answerPart.size(), VersionQuery::kLoggedAnswerBytes + 20) << answerPart;
    }
    engine::EngineObject::DestroyImmediate(object.get());
}

}  // namespace
}  // namespace tarvix::shell
