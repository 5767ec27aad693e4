// The bridge server with the shell, the script host, the resources, the server connection, the UI
// widgets and the world presentation registered, their global functions exported, the remote-call
// codec made over the main state, and the application's folders in a fresh temporary root.
#pragma once

#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>
#include <memory>
#include <string>

#include "bridge/server_fixture.hpp"
#include "net/NetLayer.hpp"
#include "net/script/NetScript.hpp"
#include "platform/engine/Application.hpp"
#include "resources/ResourcesLayer.hpp"
#include "script_api/ScriptApi.hpp"
#include "script_api/export/Export2Lua.hpp"
#include "shell/ShellLayer.hpp"
#include "ui/UiLayer.hpp"
#include "world/WorldLayer.hpp"

namespace tarvix::testing {

class LayersFixture : public bridge::testing::ServerFixture {
protected:
    void SetUp() override {
        root = std::filesystem::temp_directory_path() / ("tarvix_layers_" + std::to_string(getpid()));
        std::filesystem::remove_all(root);
        std::filesystem::create_directories(root / "persistent");
        engine::Application::SetRoot(root);
        shell::Register();
        script_api::Register();
        resources::Register();
        net::Register();
        ui::Register();
        world::Register();
        script_api::Export2Lua::ForgetRegisteredKeys();
        ServerFixture::SetUp();
        script_api::Export2Lua::Export(L);
        codec = net::MakeClientCodec(L);
    }

    void TearDown() override {
        script("for _, v in pairs(fx or {}) do pcall(Engine.Object.DestroyImmediate, v) end");
        net::LuaRpc::SetCltLogicLuaRpc(nullptr);
        codec.reset();
        ServerFixture::TearDown();
        shell::ResetForTests();
        script_api::ResetForTests();
        resources::ResetForTests();
        net::ResetForTests();
        ui::ResetForTests();
        world::ResetForTests();
        std::filesystem::remove_all(root);
    }

    std::filesystem::path root;
    std::shared_ptr<net::LuaRpc> codec;
};

}  // namespace tarvix::testing
