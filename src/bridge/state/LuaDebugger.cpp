// LuaDebugger: hooks without a debugger behind them.
#include "bridge/state/LuaDebugger.hpp"

namespace tarvix::bridge {

void LuaDebugger_Create() {}

void LuaDebugger_Destroy() {}

void LuaDebugger_Init(lua_State*) {}

int LuaDebugger_ErrorHandler(lua_State*) { return 0; }

}  // namespace tarvix::bridge
