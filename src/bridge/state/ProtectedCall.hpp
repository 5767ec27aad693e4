// ProtectedCall: native work on a script VM, entered from native code, run under a protected call.
#pragma once

#include <functional>
#include <lua.hpp>

namespace tarvix::bridge {

// Runs `body` inside lua_cpcall, on a stack frame of its own (indices count from that frame), so that
// a script error it raises (a failing allocation, a metamethod) becomes core::Exception("LuaException")
// with the error's text instead of reaching the VM's panic function. A C++ exception thrown by `body`
// passes through unchanged.
void runProtected(lua_State* L, const std::function<void()>& body);

}  // namespace tarvix::bridge
