// NetScript: what the server connection layer puts into the hooks of the layers below it.
#pragma once

#include <lua.hpp>
#include <memory>

#include "net/rpc/LuaRpc.hpp"

namespace tarvix::net {

// Fills the "NetworkManager" slot of the framework's binder list, adds the remote-call and dispatch
// members to the script class "Export2Lua", fills the script host's codec slot, and registers the
// "NetworkManager" factory and the three socket commands with the shell's start-up. Run once at
// start-up, before the bridge's binding; running it again changes nothing. Main thread only.
void RegisterNet();

// A client-to-logic codec over the main state, sending through the network manager's connection,
// stored as LuaRpc::CltLogicLuaRpc while it lives (the script host's codec slot makes it).
std::shared_ptr<LuaRpc> MakeClientCodec(lua_State* mainState);

}  // namespace tarvix::net
