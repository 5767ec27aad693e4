// The script host on a stepped engine: a package folder for "Main.lua", a fresh facade with the
// object "GameManager", this layer registered, and the boot driver.
#pragma once

#include <gmock/gmock.h>
#include <gtest/gtest.h>
#include <unistd.h>

#include <chrono>
#include <filesystem>
#include <fstream>
#include <memory>
#include <string>
#include <thread>
#include <vector>

#include "host_boot.hpp"
#include "platform/engine/Application.hpp"
#include "platform/engine/Clock.hpp"
#include "platform/engine/EngineLog.hpp"
#include "platform/engine/FrameLoop.hpp"
#include "platform/engine/GameObject.hpp"
#include "platform/native/common/Easy.hpp"
#include "script_api/ScriptApi.hpp"
#include "script_api/export/Export2Lua.hpp"
#include "script_api/host/LuaManager.hpp"
#include "shell/facade/Facade.hpp"
#include "shell/facade/StartUpRegistry.hpp"
#include "shell/settings/ManagerName.hpp"
#include "shell/settings/SystemDefine.hpp"

namespace tarvix::script_api::testing {

class HostFixture : public ::testing::Test {
protected:
    static constexpr double kFrame = 1.0 / 64;

    void SetUp() override {
        clock = std::make_shared<engine::ManualClock>();
        engine::FrameLoop::Reset(clock);
        engine::EngineLog::Reset();
        root = std::filesystem::temp_directory_path() /
               ("tarvix-host-" + std::to_string(getpid()) + "-" +
                std::string(::testing::UnitTest::GetInstance()->current_test_info()->name()));
        std::filesystem::remove_all(root);
        std::filesystem::create_directories(root / "app");
        engine::Application::SetRoot(root);
        ASSERT_EQ(native::Easy::SetAPKPath((root / "app").string()), 1);
        subscription = engine::EngineLog::Subscribe(
            [this](const engine::LogMessage& message) { logs.push_back(message); });
        shell::SystemDefine::Reset();
        shell::StartUpRegistry::Reset();
        shell::AppFacade::ResetForTests();
        RegisterScriptApi();
        Export2Lua::ForgetRegisteredKeys();
        auto gameManager = core::MakeRef<engine::GameObject>("GameManager");
        engine::EngineObject::DontDestroyOnLoad(gameManager.get());
    }

    void TearDown() override {
        if (!host) host = shell::AppFacade::Instance().GetManager<LuaManager>(shell::ManagerName::Lua);
        if (host) host->CloseServer();
        host = nullptr;
        shell::AppFacade::ResetForTests();
        engine::FrameLoop::Reset();
        engine::EngineLog::Unsubscribe(subscription);
        std::filesystem::remove_all(root);
    }

    // Stores a script under its package name.
    void packageScript(const std::string& name, const std::string& text) {
        std::ofstream(root / "app" / native::Easy::MD5String("script/" + name), std::ios::binary) << text;
    }

    void frames(int count) {
        for (int i = 0; i < count; ++i) {
            clock->Advance(kFrame);
            engine::FrameLoop::Step();
        }
    }

    // Steps frames until the boot leaves the loading state (the load runs on a pool worker);
    // false when it does not within a generous bound.
    bool framesUntilLoaded(HostBoot& boot) {
        for (int i = 0; i < 20000 && boot.state() == HostBoot::State::Loading; ++i) {
            frames(1);
            if (boot.state() == HostBoot::State::Loading)
                std::this_thread::sleep_for(std::chrono::milliseconds(1));
        }
        return boot.state() != HostBoot::State::Loading;
    }

    LuaManager& lua() {
        if (!host) host = shell::AppFacade::Instance().GetManager<LuaManager>(shell::ManagerName::Lua);
        return *host;
    }
    bridge::MainState& state() { return *bridge::TarvixSvr::luaState(); }
    std::string global(const std::string& path) { return core::Convert::ToText(state().getValue(path)); }

    std::vector<std::string> logged(engine::LogType type) {
        engine::EngineLog::DispatchPending();
        std::vector<std::string> texts;
        for (const engine::LogMessage& message : logs)
            if (message.type == type) texts.push_back(message.text);
        return texts;
    }

    std::shared_ptr<engine::ManualClock> clock;
    std::filesystem::path root;
    core::Ref<LuaManager> host;  // the script host, kept so that its server is closed at the end
    std::vector<engine::LogMessage> logs;
    engine::EngineLog::SubscriptionId subscription = 0;
};

}  // namespace tarvix::script_api::testing
