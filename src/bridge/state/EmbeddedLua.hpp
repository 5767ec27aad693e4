// EmbeddedLua: the Lua chunks of src/bridge/lua, compiled into the library at build time.
#pragma once

#include <string_view>

namespace tarvix::bridge {

// The text of lua/<name>.lua; an unknown name is an Argument failure.
std::string_view EmbeddedLua(std::string_view name);

}  // namespace tarvix::bridge
