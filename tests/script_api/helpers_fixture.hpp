// The real script host ("LuaManager" on "GameManager", its server bound without a script load) on a
// stepped engine, with the engine log captured and a snippet runner in the main state.
#pragma once

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "bridge/script_case.hpp"
#include "bridge/server/TarvixSvr.hpp"
#include "platform/engine/Clock.hpp"
#include "platform/engine/EngineLog.hpp"
#include "platform/engine/FrameLoop.hpp"
#include "platform/engine/GameObject.hpp"
#include "script_api/ScriptApi.hpp"
#include "script_api/export/Export2Lua.hpp"
#include "script_api/host/LuaManager.hpp"
#include "shell/anchors/LogicManager.hpp"
#include "shell/facade/Facade.hpp"
#include "shell/facade/StartUpRegistry.hpp"
#include "shell/settings/ManagerName.hpp"
#include "shell/util/Util.hpp"

namespace tarvix::script_api::testing {

class HelperFixture : public ::testing::Test {
protected:
    static constexpr double kFrame = 1.0 / 64;

    void SetUp() override {
        clock = std::make_shared<engine::ManualClock>();
        engine::FrameLoop::Reset(clock);
        engine::EngineLog::Reset();
        subscription = engine::EngineLog::Subscribe(
            [this](const engine::LogMessage& message) { logs.push_back(message); });
        shell::StartUpRegistry::Reset();
        shell::AppFacade::ResetForTests();
        shell::LogicManager::Reset();
        RegisterScriptApi();
        Export2Lua::ForgetRegisteredKeys();
        auto gameManager = core::MakeRef<engine::GameObject>("GameManager");
        engine::EngineObject::DontDestroyOnLoad(gameManager.get());
        host = shell::AppFacade::Instance().AddManager<LuaManager>(shell::ManagerName::Lua);
        ASSERT_TRUE(host->Svr().init(nullptr, nullptr, bridge::LSF_EXTLIB));
        state = bridge::TarvixSvr::luaState();
    }

    void TearDown() override {
        shell::Util::ResetScriptState();
        if (host) host->CloseServer();
        host = nullptr;
        shell::AppFacade::ResetForTests();
        shell::LogicManager::Reset();
        engine::FrameLoop::Reset();
        engine::EngineLog::Unsubscribe(subscription);
    }

    void frames(int count) {
        for (int i = 0; i < count; ++i) {
            clock->Advance(kFrame);
            engine::FrameLoop::Step();
        }
    }

    bool script(const std::string& chunk) {
        core::Var ignored;
        return state->doBuffer({reinterpret_cast<const uint8_t*>(chunk.data()), chunk.size()}, "=test",
                               ignored);
    }
    std::string run(const std::string& snippet) { return bridge::testing::runSnippet(*state, snippet); }
    void expectCases(std::initializer_list<bridge::testing::ScriptCase> cases) {
        bridge::testing::expectScriptCases(*state, cases);
    }
    // Makes a framework object a script global.
    void global(const std::string& name, const core::Var& value) { state->setValue(name, value); }

    std::vector<std::string> logged(engine::LogType type) {
        engine::EngineLog::DispatchPending();
        std::vector<std::string> texts;
        for (const engine::LogMessage& message : logs)
            if (message.type == type) texts.push_back(message.text);
        return texts;
    }

    std::shared_ptr<engine::ManualClock> clock;
    core::Ref<LuaManager> host;
    bridge::MainState* state = nullptr;
    std::vector<engine::LogMessage> logs;
    engine::EngineLog::SubscriptionId subscription = 0;
};

}  // namespace tarvix::script_api::testing
