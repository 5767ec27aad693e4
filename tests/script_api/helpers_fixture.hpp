// The real script host ("LuaManager" on "GameManager", its server bound without a script load) on a
// stepped engine, with the engine log captured and a snippet runner in the main state.
#pragma once

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <string>

#include "bridge/script_case.hpp"
#include "bridge/server/TarvixSvr.hpp"
#include "engine_fixture.hpp"
#include "shell/anchors/LogicManager.hpp"
#include "shell/util/Util.hpp"

namespace tarvix::script_api::testing {

class HelperFixture : public EngineFixture {
protected:
    void SetUp() override {
        startEngine();
        freshFacade();
        host = shell::AppFacade::Instance().AddManager<LuaManager>(shell::ManagerName::Lua);
        ASSERT_TRUE(host->Svr().init(nullptr, nullptr, bridge::LSF_EXTLIB));
        state = bridge::TarvixSvr::luaState();
    }

    void TearDown() override {
        shell::Util::ResetScriptState();
        stopEngine();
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

    bridge::MainState* state = nullptr;
};

}  // namespace tarvix::script_api::testing
