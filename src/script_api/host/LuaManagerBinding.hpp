// LuaManagerBinding: the script class "LuaManager" and the script facade's members that reach the host.
#pragma once

#include <lua.hpp>

#include "script_api/export/Export2Lua.hpp"

namespace tarvix::script_api {

class LuaManagerBinding {
public:
    LuaManagerBinding() = delete;

    // The registration function of the binder-list slot "LuaManager".
    static void reg(lua_State* L);
    // Export2Lua.LuaLoadComplete and, while the codec slot is empty, the codec's functions, which
    // then fail with a clear error.
    static void addMembers(Export2LuaBinder& cls);
};

}  // namespace tarvix::script_api
