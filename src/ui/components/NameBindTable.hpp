// NameBindTable: the global script function GetUINameBind, a view's name bindings as one table.
#pragma once

#include <lua.hpp>

namespace tarvix::ui {

// GetUINameBind(obj): for a scene object with a UINameBind, a table mapping each entry's name to
// {kind number, component, its object, its transform} (the last three only while the component
// lives); a later entry of a name replaces an earlier one. Nothing for a missing object, one without
// the component, or any failure on the way. Plain Lua convention.
int GetUINameBind(lua_State* L);

}  // namespace tarvix::ui
