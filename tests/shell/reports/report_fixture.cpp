// ReportFixture: server, bridge, settings and device values for the report and device tests.

#include "shell/reports/report_fixture.hpp"

#include <fstream>

#include "platform/device/CrashReporter.hpp"
#include "platform/device/PushService.hpp"
#include "platform/engine/Screen.hpp"
#include "platform/engine/SettingsStore.hpp"
#include "platform/engine/SystemInfo.hpp"
#include "platform/web/WebRequest.hpp"
#include "shell/reports/ReportTexts.hpp"

namespace tarvix::shell::testing {

// Keeps one loopback server for a whole suite and rebuilds everything else for each test: SetUp
// resets the server, installs the recording bridge, points the addresses in SystemDefine at the
// server, fixes clock and device, and creates the entry component. The server and SystemDefine
// share one key, which lets the server check signatures. Tests then advance through framesUntil,
// which steps frames until a condition holds, and restartRun imitates a new start of the program
// on the same stored data.
void ReportFixture::SetUpTestSuite() {
    report_server::ServerConfig config;
    config.key = kKey;
    config.slowDelay = std::chrono::milliseconds(1500);
    server = new report_server::ReportServer(config);
    ASSERT_TRUE(server->Start());
}

void ReportFixture::TearDownTestSuite() {
    delete server;
    server = nullptr;
}

void ReportFixture::SetUp() {
    ShellFixture::SetUp();
    server->Reset();
    std::filesystem::create_directories(engine::Application::PersistentDataPath());
    bridge = std::make_shared<device::RecordingJavaBridge>();
    device::JavaBridge::Install(bridge);
    device::PushService::Install(nullptr);
    device::CrashReporter::Install(nullptr);
    const std::string base = server->BaseUrl();
    SystemDefine::appId = 10001;
    SystemDefine::key = kKey;
    SystemDefine::uploadPath = base + "/report";
    SystemDefine::errorUploadPath = base + "/api/bug_log.php";
    SystemDefine::versionFormatStr =
        base + "/res/version.php?spid={0}&cpp={1}&group_id={2}&v=2&sign={3}&time={4}&random={5}";
    // A constant clock makes dates and signatures in the records repeatable, so that tests can
    // compare whole texts.
    ReportTexts::unixTime = [] { return kTime; };
    engine::DeviceDescription device;
    device.deviceModel = "Maker Phone 9";
    device.deviceName = "phone";
    device.deviceUniqueIdentifier = "dev-42";
    device.operatingSystem = "Android OS 12";
    engine::SystemInfo::SetDevice(device);
    engine::Screen::SetSize(1080, 1920);
    web::WebRequest::SetDefaultTimeout(20);
    // Created last, so that the component finds bridge, addresses and device values in place from
    // its start.
    entry = &Main::CreateEntry();
}

// Clock, default timeout and bridge are static state that outlives the fixture object, so they are
// put back here.
void ReportFixture::TearDown() {
    ShellFixture::TearDown();
    ReportTexts::unixTime = nullptr;
    web::WebRequest::SetDefaultTimeout(60);
    device::JavaBridge::Install(nullptr);
}

// The condition is tested before each step and once more after the last, so one that already holds
// costs no frame and one reached by the final frame still counts.
bool ReportFixture::framesUntil(const std::function<bool()>& done, int maxFrames) {
    for (int i = 0; i < maxFrames; ++i) {
        if (done()) return true;
        frames(1);
    }
    return done();
}

bool ReportFixture::framesUntilRecorded(report_server::Service service, size_t count) {
    return framesUntil(
        [&] { return server->Requests(service).size() >= count && web::WebRequest::RunningCount() == 0; });
}

void ReportFixture::setChannel(const std::string& channel) {
    std::filesystem::path resources = engine::Application::DataPath();
    resources /= "Resources";
    std::filesystem::create_directories(resources);
    // Opening the file truncates it, so a shorter name fully replaces a longer one, and no line
    // end is added to the channel.
    std::ofstream(resources / "SPID.txt", std::ios::binary) << channel;
}

void ReportFixture::restartRun() {
    // Saving comes first, because switching the root away and back makes the store load again from
    // disk, and unsaved values would be lost.
    engine::SettingsStore::SaveShared();
    engine::Application::SetRoot(root / "elsewhere");
    engine::SettingsStore::Shared();
    engine::Application::SetRoot(root);
    engine::SettingsStore::Shared();
    // The object is fetched while the old component still exists. A pointer to that component held
    // by a test is stale after this call; `entry` is set to the new one.
    engine::GameObject* old = entry->GetGameObject();
    Main::Reset();
    engine::EngineObject::DestroyImmediate(old);
    entry = &Main::CreateEntry();
}

}  // namespace tarvix::shell::testing
