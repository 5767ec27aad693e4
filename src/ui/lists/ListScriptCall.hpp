// ListScriptCall: the protected script calls of the list boxes and their cells.
#pragma once

#include <lua.hpp>
#include <string>

#include "bridge/handles/LuaFunction.hpp"
#include "bridge/marshal/Marshal.hpp"
#include "bridge/state/LuaDLL.hpp"
#include "bridge/state/LuaStackGuard.hpp"
#include "platform/core/Exception.hpp"
#include "platform/engine/EngineLog.hpp"

namespace tarvix::ui {

// Pushes each argument by its kind's marshalling rule and counts them.
template <class... Args>
int PushListArgs(lua_State* L, const Args&... args) {
    (bridge::Marshal<Args>::push(L, args), ...);
    return static_cast<int>(sizeof...(Args));
}

// Calls `function` (nothing when null) with `args` under the bridge's error handler, then sets the
// stack back to its height before the call, so that a failing function is reported and the caller
// goes on. A failure of the bridge itself (a disposed handle, a call off the owner thread) is logged.
template <class... Args>
void CallListScript(bridge::LuaFunction* function, const Args&... args) {
    if (!function) return;
    try {
        lua_State* L = function->L();
        bridge::LuaStackGuard restore(L);
        lua_pushcfunction(L, &bridge::LuaDLL::LuaErrorHandler);
        const int handler = lua_gettop(L);
        function->callPushing(L, handler, [&](lua_State* L) { return PushListArgs(L, args...); });
    } catch (const core::Exception& failure) {
        engine::EngineLog::LogError("LuaError : " + failure.FullText());
    }
}

}  // namespace tarvix::ui
