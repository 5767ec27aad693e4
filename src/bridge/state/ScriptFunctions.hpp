// ScriptFunctions: the functions a state installs for its scripts while it boots.
#pragma once

#include <lua.hpp>

namespace tarvix::bridge::ScriptFunctions {

// Boot step run under the error handler: "__main_state", the output functions, "import", the
// resume, stack-dump and JIT chunks, "dofile", "loadfile" and the package loader.
int init(lua_State* L);

// The default error handler: logs the traceback of the error value, a line feed and the stack dump;
// returns no values.
int errorReport(lua_State* L);

// Plain output functions: the arguments' tostring texts joined by four spaces.
int print(lua_State* L);
int printerror(lua_State* L);
int warn(lua_State* L);

// Behind the check closure (result flag first).
int import(lua_State* L);
int loader(lua_State* L);
int loadfile(lua_State* L);
int dofile(lua_State* L);

}  // namespace tarvix::bridge::ScriptFunctions
