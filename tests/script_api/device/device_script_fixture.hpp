// Real scripts against the SDK, device and web functions: the bridge server with the shell's and this
// layer's registrations, the recording Java bridge, the loopback report server and the entry component.
#pragma once

#include <filesystem>
#include <memory>

#include "ReportServer.hpp"
#include "bridge/server_fixture.hpp"
#include "platform/device/PushService.hpp"
#include "platform/device/RecordingJavaBridge.hpp"
#include "platform/engine/Application.hpp"
#include "platform/web/WebRequest.hpp"
#include "script_api/ScriptApi.hpp"
#include "script_api/export/Export2Lua.hpp"
#include "script_api/script_api_layers.hpp"
#include "shell/ShellLayer.hpp"
#include "shell/anchors/LogicManager.hpp"
#include "shell/binders/ShellBindings.hpp"
#include "shell/device/AndroidStatusBar.hpp"
#include "shell/device/AndroidTool.hpp"
#include "shell/device/NotifyPushMono.hpp"
#include "shell/device/RuvoSDKCallback.hpp"
#include "shell/device/RuvoSDKInterface.hpp"
#include "shell/entry/Main.hpp"
#include "shell/settings/SystemDefine.hpp"

namespace tarvix::script_api::testing {

class DeviceScriptFixture : public bridge::testing::ServerFixture {
protected:
    static void SetUpTestSuite() {
        report_server::ServerConfig config;
        config.key = "test";
        config.slowDelay = std::chrono::milliseconds(1500);
        config.image = TinyPng();
        reportServer = new report_server::ReportServer(config);
        ASSERT_TRUE(reportServer->Start());
    }
    static void TearDownTestSuite() {
        delete reportServer;
        reportServer = nullptr;
    }

    void SetUp() override {
        std::filesystem::create_directories(root / "persistent");
        engine::Application::SetRoot(root);
        reportServer->Reset();
        javaBridge = std::make_shared<device::RecordingJavaBridge>();
        device::JavaBridge::Install(javaBridge);
        device::PushService::Install(nullptr);
        ScriptApiLayers::reset();
        shell::ShellBindings::Register();
        RegisterScriptApi();
        ServerFixture::SetUp();
        Export2Lua::Export(L);
        shell::RuvoSDKCallback::InitCallback();
        shell::Main::CreateEntry();
        base = reportServer->BaseUrl();
        run("BASE = '" + base + "'");
    }

    void TearDown() override {
        ScriptApiLayers::reset();  // drops the script handlers before their state closes
        web::WebRequest::SetDefaultTimeout(60);
        ServerFixture::TearDown();
        device::JavaBridge::Install(nullptr);
    }

    // Steps frames until the global `name` of the script is not nil (at most `maxFrames`).
    bool framesUntilGlobal(const std::string& name, int maxFrames = 2000000) {
        for (int i = 0; i < maxFrames; ++i) {
            if (run("return " + name + " ~= nil") == "true") return true;
            frames(1);
        }
        return false;
    }

    // A 3 x 2 PNG image.
    static std::string TinyPng();

    static inline report_server::ReportServer* reportServer = nullptr;
    std::shared_ptr<device::RecordingJavaBridge> javaBridge;
    support::TempRoot temp{"tarvix-device"};
    std::filesystem::path root = temp.path();
    std::string base;  // the report server's address
};

}  // namespace tarvix::script_api::testing
