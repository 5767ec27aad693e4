// EmbeddedChunk: running one of the embedded Lua chunks on a state.
#pragma once

#include <lua.hpp>
#include <string_view>

namespace tarvix::bridge::detail {

// Runs lua/<name>.lua under its name and leaves `results` values on the stack. A chunk that fails
// to compile or run throws InvalidOperation "{name}: {message}" with the stack as it was.
void runEmbeddedChunk(lua_State* L, std::string_view name, int results);

}  // namespace tarvix::bridge::detail
