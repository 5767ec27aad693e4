// NetScript: what the server connection layer puts into the hooks of the layers below it.
#pragma once

#include <lua.hpp>

#include "net/rpc/LuaRpc.hpp"

namespace tarvix::net {

// Fills the "NetworkManager" slot of the framework's binder list and adds the remote-call and
// dispatch members to the script class "Export2Lua". Run once at start-up, before the bridge's
// binding; running it again changes nothing. Main thread only.
void RegisterNet();

// Makes the single client-to-logic codec over the main state, sending through the network
// manager's connection, and stores it as
// LuaRpc::CltLogicLuaRpc (the script host calls this when it is created, before any script runs);
// a second call replaces the first codec.
LuaRpc& CreateClientCodec(lua_State* mainState);
// Drops the codec (when the main state goes away).
void DestroyClientCodec();

}  // namespace tarvix::net
