// GameManagerBinding: the script class "GameManager".
#pragma once

#include <lua.hpp>

namespace tarvix::shell {

void regGameManager(lua_State* L);

}  // namespace tarvix::shell
