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
        clock = std::make_shared<engine::ManualClock>();
        engine::FrameLoop::Reset(clock);
        engine::EngineLog::Reset();
        subscription = engine::EngineLog::Subscribe(
            [this](const engine::LogMessage& message) { logs.push_back(message); });
    }

    // A fresh shell layer (facade, start-up registry, settings, ...) with this layer registered, and the object "GameManager".
    static void freshFacade() {
        shell::ResetForTests();
        RegisterScriptApi();
        Export2Lua::ForgetRegisteredKeys();
        auto gameManager = core::MakeRef<engine::GameObject>("GameManager");
        engine::EngineObject::DontDestroyOnLoad(gameManager.get());
    }

    // Closes the script host's server (the one registered when none is kept) and undoes the two above.
    void stopEngine() {
        if (!host) host = shell::AppFacade::Instance().GetManager<LuaManager>(shell::ManagerName::Lua);
        if (host) host->CloseServer();
        host = nullptr;
        shell::ResetForTests();
        engine::FrameLoop::Reset();
        engine::EngineLog::Unsubscribe(subscription);
    }

    void frames(int count) {
        for (int i = 0; i < count; ++i) {
            clock->Advance(kFrame);
            engine::FrameLoop::Step();
        }
    }

    std::vector<std::string> logged(engine::LogType type) {
        engine::EngineLog::DispatchPending();
        std::vector<std::string> texts;
        for (const engine::LogMessage& message : logs)
            if (message.type == type) texts.push_back(message.text);
        return texts;
    }

    std::shared_ptr<engine::ManualClock> clock;
    core::Ref<LuaManager> host;  // the script host, kept so that its server is closed at the end
    std::vector<engine::LogMessage> logs;
    engine::EngineLog::SubscriptionId subscription = 0;
};

}  // namespace tarvix::script_api::testing
