// TableScripting: the configuration-table and server-list functions scripts call.
//
// RegisterTableScripting fills, once at start-up before the bridge binds its lists, the slots
// "LoadCSVObject", "LoadCSVObjectByLuaCSV", "LoadCSV", "LoadCSVEasy", "GetGroupServers",
// "GetCSVRow" and "LoadCsvMap" of the global function table, the members "InitCsvData",
// "UnLoadCsvMap" and "StopLoadCsvMap" of the script class "Export2Lua", and the binder-list slot
// "LuaCSVObject". Every function runs on the thread that owns the main state.
#pragma once

#include <lua.hpp>

namespace tarvix::resources {

void RegisterTableScripting();

// The functions themselves, under their script names.
int LoadCSVObject(lua_State* L);
int LoadCSVObjectByLuaCSV(lua_State* L);
int LoadCSV(lua_State* L);
int LoadCSVEasy(lua_State* L);
int GetCSVRow(lua_State* L);
int LoadCsvMap(lua_State* L);
int GetGroupServers(lua_State* L);

}  // namespace tarvix::resources
