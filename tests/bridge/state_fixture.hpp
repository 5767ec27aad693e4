// A real script state with its log captured, for the state tests.
#pragma once

#include <gtest/gtest.h>

#include <string>
#include <utility>
#include <vector>

#include "bridge/state/Logger.hpp"
#include "bridge/state/TarvixState.hpp"
#include "platform/engine/FrameLoop.hpp"

namespace tarvix::bridge::testing {

struct LogLine {
    Logger::Level level;
    std::string text;
};

template <class State = TarvixState>
class StateFixture : public ::testing::Test {
protected:
    void SetUp() override {
        engine::FrameLoop::Reset();
        Logger::LogAction = [this](Logger::Level level, const std::string& text) {
            logs.push_back({level, text});
        };
        state = core::MakeRef<State>();
        L = state->L();
        logs.clear();
    }

    void TearDown() override {
        state = nullptr;
        Logger::LogAction = nullptr;
        TarvixState::loaderDelegate = nullptr;
        engine::FrameLoop::Reset();
    }

    // The texts logged at one level, in order.
    std::vector<std::string> logged(Logger::Level level) const {
        std::vector<std::string> texts;
        for (const LogLine& line : logs)
            if (line.level == level) texts.push_back(line.text);
        return texts;
    }

    // The error message of a snippet run in a script pcall, or "" when it succeeds.
    std::string scriptError(const std::string& snippet) {
        core::Var message = state->doString("local ok, e = pcall(function() " + snippet +
                                            " end) if ok then return '' end return tostring(e)");
        return message.IsNull() ? "(no result)" : message.Text();
    }

    core::Ref<State> state;
    lua_State* L = nullptr;
    std::vector<LogLine> logs;
};

}  // namespace tarvix::bridge::testing
