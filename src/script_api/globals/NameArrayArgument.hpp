// NameArrayArgument: the script array of names that some global functions take as last argument.
#pragma once

#include <lua.hpp>
#include <optional>
#include <string>
#include <vector>

namespace tarvix::script_api {

// The table at the last argument, read from index 1 to its raw length without metamethods; each
// string or number element as its text (zero bytes kept), other elements skipped. Nothing when
// there is no argument or the last one is not a table.
std::optional<std::vector<std::string>> NameArrayArgument(lua_State* L);

}  // namespace tarvix::script_api
