// ListWrappers: the script list classes over the framework's generic list, with 0-based indices.
#pragma once

#include <lua.hpp>

namespace tarvix::bridge {

// ListInt: 32-bit integers; ListString: texts; ListData: LuaTable handles. One member set for all.
void regListInt(lua_State* L);
void regListString(lua_State* L);
void regListData(lua_State* L);

}  // namespace tarvix::bridge
