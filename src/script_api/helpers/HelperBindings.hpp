// HelperBindings: the script classes "LuaHelper" and "LuaHandle" and the component factory of
// LuaBehaviour.
#pragma once

#include <lua.hpp>

namespace tarvix::script_api {

class HelperBindings {
public:
    HelperBindings() = delete;

    static void regLuaHelper(lua_State* L);
    static void regLuaHandle(lua_State* L);
    // Fills the two binder-list slots and lets scene data add LuaBehaviour by name.
    static void Register();
};

}  // namespace tarvix::script_api
