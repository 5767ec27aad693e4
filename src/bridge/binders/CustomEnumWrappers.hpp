// CustomEnumWrappers: the integer tables of the framework's enumerations that BindCustom holds.
#pragma once

#include <lua.hpp>

namespace tarvix::bridge {

void regEComponentType(lua_State* L);
// The field "States" of the class table AndroidStatusBar.
void regAndroidStatusBarStates(lua_State* L);
void regSceneObjStateEx(lua_State* L);

}  // namespace tarvix::bridge
