// LuaCoroutine: script threads that wait on the engine's frame (`Engine.Yieldk`, `uCoroutine`).
#pragma once

#include <lua.hpp>

#include "platform/core/Object.hpp"

namespace tarvix::engine {
class ScriptBehaviour;
}

namespace tarvix::bridge {

class LuaCoroutine {
public:
    LuaCoroutine() = delete;

    // `mb` := the component on which yields start their routines (a state's proxy component);
    // registers `Engine.Yieldk` and runs the chunk that makes `uCoroutine` and `Engine.Yield`.
    static void reg(lua_State* L, engine::ScriptBehaviour* component);
    // reg with the proxy component of the state owning `L` (the opener of the state's seams).
    static void open(lua_State* L);

    // `Engine.Yieldk(y, fn)` (check closure): from a script thread, starts on `mb` a routine that
    // waits for y (nil: one frame; an engine wait; a framework routine, run and waited for), then
    // calls fn once. "should put Yield call into lua coroutine." on the main thread.
    static int Yieldk(lua_State* L);

private:
    static core::WeakRef<engine::ScriptBehaviour> mb;  // where yields run their routines
};

}  // namespace tarvix::bridge
