// FrameArgs: the per-frame call, pushing the two numbers straight onto the function's state.
#include "shell/util/FrameArgs.hpp"

#include "platform/core/Exception.hpp"
#include "platform/engine/EngineLog.hpp"
#include "platform/engine/Time.hpp"

namespace tarvix::shell {

void CallWithFrameArgs(bridge::LuaFunction& function) {
    try {
        bridge::TarvixState& owner = function.liveState();
        lua_State* L = owner.L();
        const int top = lua_gettop(L);
        const int errfunc = owner.pushErrorHandler(L);
        lua_pushnumber(L, engine::Time::UnscaledTime());
        lua_pushnumber(L, engine::Time::UnscaledDeltaTime());
        function.callOnOwner(L, 2, errfunc);
        lua_settop(L, top);
    } catch (const core::Exception& failure) {
        engine::EngineLog::LogError("per-frame script call failed: " + failure.FullText());
    }
}

}  // namespace tarvix::shell
