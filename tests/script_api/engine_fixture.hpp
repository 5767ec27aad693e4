// What the host and helper fixtures share: a stepped engine with the engine log captured, a fresh
// facade with this layer registered and the object "GameManager", and the script host's closing.
#pragma once

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "platform/engine/Clock.hpp"
#include "platform/engine/EngineLog.hpp"
#include "platform/engine/FrameLoop.hpp"
#include "platform/engine/GameObject.hpp"
#include "script_api/ScriptApi.hpp"
#include "script_api/export/Export2Lua.hpp"
#include "script_api/host/LuaManager.hpp"
#include "script_api_layers.hpp"
#include "shell/ShellLayer.hpp"
#include "shell/facade/Facade.hpp"
#include "shell/facade/StartUpRegistry.hpp"
#include "shell/settings/ManagerName.hpp"

namespace tarvix::script_api::testing {

class EngineFixture : public ::testing::Test {
protected:
    static constexpr double kFrame = 1.0 / 64;

    // A stepped clock and a fresh engine log, captured from here on.
    void startEngine() {
        stepped.start();
        engine::EngineLog::Reset();
        capture.start();
    }

    // Fresh layers (facade, start-up registry, settings, ...) with this layer registered, and the object
    // "GameManager".
    static void freshFacade() {
        ScriptApiLayers::reset();
        RegisterScriptApi();
        auto gameManager = core::MakeRef<engine::GameObject>("GameManager");
        engine::EngineObject::DontDestroyOnLoad(gameManager.get());
    }

    // Closes the script host's server (the one registered when none is kept) and undoes the two above.
    void stopEngine() {
        if (!host) host = shell::AppFacade::Instance().GetManager<LuaManager>(shell::ManagerName::Lua);
        if (host) host->CloseServer();
        host = nullptr;
        ScriptApiLayers::reset();
        engine::FrameLoop::Reset();
        capture.stop();
    }

    void frames(int count) { stepped.frames(count); }

    std::vector<std::string> logged(engine::LogType type) {
        engine::EngineLog::DispatchPending();
        return capture.texts(type);
    }

    support::SteppedClock stepped{kFrame};
    core::Ref<LuaManager> host;  // the script host, kept so that its server is closed at the end
    support::LogCapture capture;
};

}  // namespace tarvix::script_api::testing
