// FrameArgs: the per-frame calls under one error handler.
#include "shell/util/FrameArgs.hpp"

#include "platform/core/Exception.hpp"
#include "platform/engine/EngineLog.hpp"
#include "platform/engine/Time.hpp"

namespace tarvix::shell {

// Runs script functions with two time values while one error handler stays on the Lua stack. The
// first call, or one for another state, goes through begin, which ends the earlier run and pushes
// the handler; later calls reuse it. Each call trims the stack back to the handler, and end
// removes the handler too.
FrameCalls::~FrameCalls() { end(); }

void FrameCalls::call(bridge::LuaFunction& function) {
    try {
        bridge::TarvixState& owner = function.liveState();
        lua_State* L = owner.L();
        // The address alone is not enough, since a new state could occupy the memory of one that
        // is gone.
        if (&owner != m_state || m_stateLink.Expired()) begin(owner, L);
        function.callPushing(L, m_errfunc, [](lua_State* L) {
            lua_pushnumber(L, engine::Time::UnscaledTime());
            lua_pushnumber(L, engine::Time::UnscaledDeltaTime());
            return 2;
        });
        lua_settop(L, m_errfunc);
    } catch (const core::Exception& failure) {
        // What the failed call left above the handler goes; the handler stays for the next call.
        if (m_state && !m_stateLink.Expired() && m_state->accessible()) lua_settop(m_l, m_errfunc);
        engine::EngineLog::LogError("per-frame script call failed: " + failure.FullText());
    }
}

void FrameCalls::begin(bridge::TarvixState& owner, lua_State* L) {
    end();
    m_errfunc = owner.pushErrorHandler(L);
    m_state = &owner;
    m_stateLink = &owner;
    m_l = L;
}

void FrameCalls::end() {
    // With the handler at index 5, calls trim to 5 and keep it; trimming to 4 here drops it.
    if (m_state && !m_stateLink.Expired() && m_state->accessible()) lua_settop(m_l, m_errfunc - 1);
    m_state = nullptr;
    m_stateLink = {};
}

void CallWithFrameArgs(bridge::LuaFunction& function) { FrameCalls().call(function); }

}  // namespace tarvix::shell
