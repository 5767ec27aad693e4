// ShellBindings: fills the shell's slots of the framework binder list.
#pragma once

#include <lua.hpp>

namespace tarvix::shell {

// Registration functions of the shell's script classes, one per slot.
void regEventManager(lua_State* L);
void regLanguage(lua_State* L);
void regLogicManager(lua_State* L);
void regObjectPoolManager(lua_State* L);
void regTimerManager(lua_State* L);
void regUtil(lua_State* L);
void regUpdateComponent(lua_State* L);

class ShellBindings {
public:
    ShellBindings() = delete;
    // Puts every registration function above into its slot and registers the shell's component
    // types by name; call before the bridge server's init.
    static void Register();
};

}  // namespace tarvix::shell
