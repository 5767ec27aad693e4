// ResourceScripting: start-up registration of the resource manager with the shell, its script class,
// and the resource functions of the global function table and of "Export2Lua".
#pragma once

#include <lua.hpp>

namespace tarvix::resources {

// Registers the manager factory "ResourceManager", fills the binder-list slot "ResourceManager",
// the global functions "WXDownloadRes" and "WXDownloadAB", and the "Export2Lua" members
// "UnloadCurScene", "GetWatchFileTotalSize", "GetWatchFileDownloadedSize",
// "ResourceDownLoadToggleWifi" and "PreLoadEnable". Call once at start-up, before the bridge binds.
void RegisterResourceScripting();

// The resource manager of the facade, or null before the start command made it.
class ResourceManager;
ResourceManager* CurrentResourceManager();

int WXDownloadRes(lua_State* L);
int WXDownloadAB(lua_State* L);

}  // namespace tarvix::resources
