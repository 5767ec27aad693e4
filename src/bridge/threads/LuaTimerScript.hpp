// LuaTimerScript: the script class "LuaTimer" over the process's timer wheel.
#pragma once

#include <lua.hpp>

namespace tarvix::bridge {

// LuaTimer.Add(delay, fn) and LuaTimer.Add(delay, cycle, fn) answer the new timer's serial;
// LuaTimer.Delete(serial) and LuaTimer.DeleteAll() answer nothing. The first Add of a script
// function makes its timer callback, kept on the function's one delegate handle and reused by later
// Adds; a function that served the other form (or another delegate type) fails with the cast
// failure. A callback runs the function on the state's main thread under the error handler with the
// serial; a repeating timer stays armed unless the function's last result is false or nil (a
// failure, reported by the handler, or no result keeps it armed).
class LuaTimerScript {
public:
    LuaTimerScript() = delete;

    // Starts the wheel and registers the class.
    static void reg(lua_State* L);
};

}  // namespace tarvix::bridge
