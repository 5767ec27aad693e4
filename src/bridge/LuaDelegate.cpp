// LuaDelegate: a function handle whose release also clears its "__LuaDelegate" entry.
#include "bridge/LuaDelegate.hpp"

namespace tarvix::bridge {

TARVIX_DEFINE_TYPE(LuaDelegate, "Tarvix.LuaDelegate", LuaFunction)

LuaDelegate::LuaDelegate(lua_State* L, int reference) : LuaFunction(L, reference, &LuaDelegate::unref) {}

void LuaDelegate::unref(lua_State* L, int r) {
    lua_getfield(L, LUA_GLOBALSINDEX, "__LuaDelegate");
    if (lua_istable(L, -1)) {
        lua_rawgeti(L, LUA_REGISTRYINDEX, r);
        if (lua_isnil(L, -1)) {
            lua_pop(L, 1);
        } else {
            lua_pushnil(L);
            lua_rawset(L, -3);
        }
    }
    lua_pop(L, 1);
    TarvixVar::unref(L, r);
}

}  // namespace tarvix::bridge
