// The bridge server booted on a stepped clock, with its log captured and a script snippet runner.
#pragma once

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "bridge/Logger.hpp"
#include "bridge/TarvixSvr.hpp"
#include "platform/engine/Clock.hpp"
#include "platform/engine/FrameLoop.hpp"

namespace tarvix::bridge::testing {

// A snippet (a function body ending in `return`) and the text form of its first result; an expected
// text starting "error: " matches a script error whose message contains the rest.
struct ServerCase {
    const char* snippet;
    const char* expected;
};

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

    std::string run(const std::string& snippet) {
        const int top = lua_gettop(L);
        core::Var result =
            state->doString("local ok, r = pcall(function() " + snippet +
                            "\nend) if ok then return tostring(r) end return 'error: ' .. tostring(r)");
        EXPECT_EQ(lua_gettop(L), top) << "stack height changed by: " << snippet;
        return result.IsNull() ? "(no result)" : result.Text();
    }

    void expectCases(std::initializer_list<ServerCase> cases) {
        for (const ServerCase& c : cases) {
            const std::string expected = c.expected;
            if (expected.starts_with("error: "))
                EXPECT_THAT(run(c.snippet), ::testing::AllOf(::testing::StartsWith("error: "),
                                                             ::testing::HasSubstr(expected.substr(7))))
                    << c.snippet;
            else
                EXPECT_EQ(run(c.snippet), expected) << c.snippet;
        }
    }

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
