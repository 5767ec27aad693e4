// LuaDLL: the facade through which framework code reaches the script VM's C API.
#pragma once

#include <cstdint>
#include <lua.hpp>
#include <optional>
#include <span>
#include <string>
#include <vector>

namespace tarvix::bridge {

// Signature of every framework function that scripts can call: takes the native state, returns the
// number of values it pushed.
using LuaCSFunction = int (*)(lua_State*);

// The C API is linked directly, so its entries (and the macros of lua.h such as lua_pop,
// lua_getglobal, lua_setglobal, lua_newtable, lua_isnil, lua_upvalueindex, luaL_getmetatable,
// lua_pushcfunction, and the constants LUA_MULTRET, LUA_REGISTRYINDEX, LUA_GLOBALSINDEX, LUA_T*)
// are used as they are. This class holds the conveniences whose behaviour goes beyond them.
// Where a convenience's name is a macro of lua.h it carries a suffix (lua_tostring -> lua_totext,
// luaL_typename -> luaL_typenamestr).
class LuaDLL {
public:
    LuaDLL() = delete;

    // Index made absolute; positive indices and pseudo-indices (registry, globals, upvalues)
    // are returned unchanged.
    static int lua_absindex(lua_State* L, int index);

    // Registry reference read and release.
    static void lua_getref(lua_State* L, int reference);
    static void lua_unref(lua_State* L, int reference);

    static void lua_pushinteger(lua_State* L, int32_t value);
    static void lua_pushboolean(lua_State* L, bool value);
    static void lua_pushglobaltable(lua_State* L);
    // Pushes exactly the given bytes as a string.
    static void lua_pushlstring(lua_State* L, std::span<const uint8_t> bytes);
    static void lua_pushlstring(lua_State* L, const std::string& text);

    static bool lua_isstring(lua_State* L, int index);
    static bool lua_toboolean(lua_State* L, int index);
    static bool lua_checkstack(lua_State* L, int extra);

    // Name of a type code, and of the type of the value at an index.
    static std::string lua_typenamestr(lua_State* L, int type);
    static std::string luaL_typenamestr(lua_State* L, int index);

    // Throws core::Exception "arg {0} expect {1}, got {2}" when the value's type differs.
    static void luaL_checktype(lua_State* L, int index, int type);
    // A number required; a fraction is truncated toward zero, out-of-range values wrap modulo 2^64.
    static int64_t luaL_checkinteger(lua_State* L, int index);
    static double luaL_checknumber(lua_State* L, int index);

    // Text of a string or number: the bytes up to the first zero byte, or every byte when the
    // first one is zero; the empty text for any other value.
    static std::string lua_totext(lua_State* L, int index);
    // Every byte of a string or number (zeros kept); nothing for any other value.
    static std::optional<std::vector<uint8_t>> lua_tobytes(lua_State* L, int index);

    // Raw length (strings, tables, userdata).
    static size_t lua_rawlen(lua_State* L, int index);

    // Compiles and runs a text without a handler, keeping every result; on a compile or run
    // failure returns the status with the message on top.
    static int lua_dostring(lua_State* L, const std::string& text);

    // The alternative error handler: logs "LuaError : {0}" and the traceback of the error value.
    static int LuaErrorHandler(lua_State* L);

    // A number as a signed 64-bit integer: truncated toward zero and taken modulo 2^64, NaN as 0.
    // The one conversion every integer read of a script number goes through; narrower widths keep
    // the low bits of this value.
    static int64_t numberToInt64(double value) {
        constexpr double two63 = 9223372036854775808.0;
        return value >= -two63 && value < two63 ? static_cast<int64_t>(value) : wrapToInt64(value);
    }

private:
    // numberToInt64 of a NaN, an infinity or a number outside [-2^63, 2^63).
    static int64_t wrapToInt64(double value);
};

}  // namespace tarvix::bridge
