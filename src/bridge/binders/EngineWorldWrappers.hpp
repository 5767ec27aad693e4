// EngineWorldWrappers: registration functions of the engine classes added for the upper layers.
#pragma once

#include <lua.hpp>

namespace tarvix::bridge {

// The random source (EngineQueryWrappers.cpp).
void regRandom(lua_State* L);

}  // namespace tarvix::bridge
