// A real script state with the bridge libraries open on a hand-stepped engine clock, and script
// globals that make the engine waits the thread tests yield.
#pragma once

#include <gtest/gtest.h>

#include <lua.hpp>
#include <memory>
#include <string>

#include "bridge/marshal/TarvixObject.hpp"
#include "bridge/marshal/TypeTables.hpp"
#include "bridge/threads/YieldBreak.hpp"
#include "library_fixture.hpp"
#include "platform/core/Enumerable.hpp"
#include "platform/engine/Clock.hpp"
#include "platform/engine/FrameLoop.hpp"
#include "platform/engine/WaitForSeconds.hpp"
#include "state_fixture.hpp"

namespace tarvix::bridge::testing {

// A framework routine that waits `frames` frames, then ends or, with `values`, breaks off with them.
class FramesRoutine final : public core::IEnumerator {
public:
    explicit FramesRoutine(int frames, std::vector<core::Var> values = {}, bool breakOff = false)
        : m_left(frames), m_values(std::move(values)), m_breakOff(breakOff) {}

    bool MoveNext() override {
        ++steps;
        if (m_left > 0) {
            --m_left;
            m_current = nullptr;
            return true;
        }
        if (!m_breakOff) return false;
        m_breakOff = false;
        m_current = core::Var(core::MakeRef<YieldBreak>(m_values));
        return true;
    }
    core::Var Current() const override { return m_current; }

    int steps = 0;  // MoveNext calls so far

private:
    int m_left;
    std::vector<core::Var> m_values;
    bool m_breakOff;
    core::Var m_current;
};

class ThreadsFixture : public StateFixture<> {
protected:
    void SetUp() override {
        StateFixture::SetUp();
        state = nullptr;
        engine::FrameLoop::Reset(clock);
        state = core::MakeRef<TarvixState>();
        L = state->L();
        TypeTables::init(L);
        state->openBridgeLib();
        lua_register(L, "waitSeconds", &waitSeconds);
        logs.clear();
    }

    // Runs `count` engine frames, each `seconds` long.
    void frames(int count, double seconds = 0.1) {
        for (int i = 0; i < count; ++i) {
            clock->Advance(seconds);
            engine::FrameLoop::Step();
        }
    }

    // tostring of a script expression.
    std::string value(const std::string& expression) {
        core::Var result = state->doString("return tostring(" + expression + ")");
        return result.IsNull() ? "(no result)" : result.Text();
    }

    void setGlobal(const char* name, core::Object* object) {
        TarvixObject::pushObject(L, object);
        lua_setglobal(L, name);
    }

    // waitSeconds(s): an engine wait of s scaled seconds.
    static int waitSeconds(lua_State* L) {
        TarvixObject::pushObject(
            L, core::MakeRef<engine::WaitForSeconds>(static_cast<float>(lua_tonumber(L, 1))).get());
        return 1;
    }

    std::shared_ptr<engine::ManualClock> clock = std::make_shared<engine::ManualClock>();
    BridgeLibrarySeams seams;  // made before SetUp opens the libraries
};

}  // namespace tarvix::bridge::testing
