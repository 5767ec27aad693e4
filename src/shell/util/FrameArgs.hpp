// FrameArgs: the per-frame calls, pushing the two numbers straight onto the function's state.
#pragma once

#include "bridge/handles/LuaFunction.hpp"
#include "platform/core/Object.hpp"

namespace tarvix::shell {

// A run of per-frame calls (one frame step's walk). Each call passes the unscaled time since
// start-up and the unscaled duration of the last frame, in seconds, read at the call. The state's
// error handler is pushed once for the run and dropped when the run ends; script failures go to it,
// and a handle that cannot be called (disposed, its state gone) is logged, so a walk goes on.
// Main thread only.
class FrameCalls {
public:
    FrameCalls() = default;
    ~FrameCalls();
    FrameCalls(const FrameCalls&) = delete;
    FrameCalls& operator=(const FrameCalls&) = delete;

    void call(bridge::LuaFunction& function);

private:
    // Sets the run on `owner`, ending the run on an earlier state first.
    void begin(bridge::TarvixState& owner, lua_State* L);
    // Drops everything from the handler up when the state of the run is still open.
    void end();

    bridge::TarvixState* m_state = nullptr;          // state of the pushed handler, if any
    core::WeakRef<bridge::TarvixState> m_stateLink;  // tells whether m_state still lives
    lua_State* m_l = nullptr;                        // its native handle
    int m_errfunc = 0;                               // the handler's stack index
};

// A run of one call.
void CallWithFrameArgs(bridge::LuaFunction& function);

}  // namespace tarvix::shell
