// The bridge server booted on a stepped clock, with its log captured and a script snippet runner.
#pragma once

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "bridge/state/Logger.hpp"
#include "bridge/server/TarvixSvr.hpp"
#include "platform/engine/Clock.hpp"
#include "platform/engine/FrameLoop.hpp"
#include "script_case.hpp"

namespace tarvix::bridge::testing {

class ServerFixture : public ::testing::Test {
protected:
    // 1/64 s: exact in single precision, so the timer clock moves by exactly 1/32 s a frame.
    static constexpr double kFrame = 1.0 / 64;

    void SetUp() override {
        clock = std::make_shared<engine::ManualClock>();
        engine::FrameLoop::Reset(clock);
        Logger::LogAction = [this](Logger::Level level, const std::string& text) {
            logs.push_back({level, text});
        };
        server = std::make_unique<TarvixSvr>();
        ASSERT_TRUE(server->init(nullptr, nullptr, LSF_EXTLIB)) << server->failure();
        state = TarvixSvr::luaState();
        L = state->L();
        state->startTick();
        logs.clear();
    }

    void TearDown() override {
        server.reset();
        Logger::LogAction = nullptr;
        TarvixState::loaderDelegate = nullptr;
        engine::FrameLoop::Reset();
    }

    void frames(int count) {
        for (int i = 0; i < count; ++i) {
            clock->Advance(kFrame);
            engine::FrameLoop::Step();
        }
    }

    // Runs a chunk in the main state; false when it fails.
    bool script(const std::string& chunk) {
        core::Var ignored;
        return state->doBuffer({reinterpret_cast<const uint8_t*>(chunk.data()), chunk.size()}, "=test",
                               ignored);
    }

    std::string run(const std::string& snippet) { return runSnippet(*state, snippet); }
    void expectCases(std::initializer_list<ScriptCase> cases) { expectScriptCases(*state, cases); }

    std::vector<std::string> logged(Logger::Level level) const {
        std::vector<std::string> texts;
        for (const auto& [at, text] : logs)
            if (at == level) texts.push_back(text);
        return texts;
    }

    std::shared_ptr<engine::ManualClock> clock;
    std::unique_ptr<TarvixSvr> server;
    MainState* state = nullptr;
    lua_State* L = nullptr;
    std::vector<std::pair<Logger::Level, std::string>> logs;
};

}  // namespace tarvix::bridge::testing
