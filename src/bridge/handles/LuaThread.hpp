// LuaThread: handle to a script thread.
#pragma once

#include <lua.hpp>

#include "bridge/handles/TarvixVar.hpp"

namespace tarvix::bridge {

class LuaThread : public TarvixVar {
    TARVIX_OBJECT(LuaThread)

public:
    LuaThread(lua_State* L, int reference) : TarvixVar(L, reference) {}
};

}  // namespace tarvix::bridge
