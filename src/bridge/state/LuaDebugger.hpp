// LuaDebugger: the native script debugger's hooks. This build carries no debugger, so every hook
// does nothing; the boot manager and the script host call them where a debugger would attach.
#pragma once

#include <lua.hpp>

namespace tarvix::bridge {

// Made and released with the boot manager.
void LuaDebugger_Create();
void LuaDebugger_Destroy();
// Takes the main state as the script load begins.
void LuaDebugger_Init(lua_State* L);
// Runs inside the alternative error handler with the error value on top; answers the number of
// values it pushed (none).
int LuaDebugger_ErrorHandler(lua_State* L);

}  // namespace tarvix::bridge
