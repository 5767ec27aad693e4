// Fuzz target: any text through JsonToLua and JsonToLuaRec in a bare script state.
#include <cstddef>
#include <cstdint>
#include <lua.hpp>

#include "script_api/globals/JsonTables.hpp"

namespace {

lua_State* state() {
    static lua_State* L = luaL_newstate();
    return L;
}

void callWith(lua_State* L, lua_CFunction function, const uint8_t* data, size_t size) {
    lua_pushcfunction(L, function);
    lua_pushlstring(L, reinterpret_cast<const char*>(data), size);
    lua_pcall(L, 1, LUA_MULTRET, 0);
    // Clears the call's results, however many there are, or the error message of a failed call.
    lua_settop(L, 0);
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    lua_State* L = state();
    callWith(L, &tarvix::script_api::JsonTables::JsonToLua, data, size);
    callWith(L, &tarvix::script_api::JsonTables::JsonToLuaRec, data, size);
    // The state is shared by all inputs, so a full collection here keeps their garbage from piling
    // up.
    lua_gc(L, LUA_GCCOLLECT, 0);
    return 0;
}
