// ByteArrayScript: the script class "Tarvix.ByteArray" over ByteArray.
#pragma once

#include <lua.hpp>

namespace tarvix::bridge {

class ByteArrayScript {
public:
    ByteArrayScript() = delete;

    static void reg(lua_State* L);
};

}  // namespace tarvix::bridge
