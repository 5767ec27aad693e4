// The script host on a stepped engine: a package folder for "Main.lua", a fresh facade with the
// object "GameManager", this layer registered, and the boot driver.
#pragma once

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <chrono>
#include <filesystem>
#include <fstream>
#include <string>
#include <thread>

#include "engine_fixture.hpp"
#include "host_boot.hpp"
#include "platform/engine/Application.hpp"
#include "platform/native/common/Easy.hpp"
#include "shell/settings/SystemDefine.hpp"

namespace tarvix::script_api::testing {

class HostFixture : public EngineFixture {
protected:
    void SetUp() override {
        startEngine();
        temp.clear();  // some tests start over within themselves
        std::filesystem::create_directories(root / "app");
        engine::Application::SetRoot(root);
        ASSERT_EQ(native::Easy::SetAPKPath((root / "app").string()), 1);
        freshFacade();
    }

    void TearDown() override { stopEngine(); }

    // Stores a script under its package name.
    void packageScript(const std::string& name, const std::string& text) {
        std::ofstream(root / "app" / native::Easy::MD5String("script/" + name), std::ios::binary) << text;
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

    support::TempRoot temp{"tarvix-host"};
    std::filesystem::path root = temp.path();
};

}  // namespace tarvix::script_api::testing
