// LuaDLL: conveniences over the C API with the framework's failure texts.
#include "bridge/state/LuaDLL.hpp"

#include <cmath>
#include <cstring>

#include "bridge/state/Logger.hpp"
#include "bridge/state/LuaDebugger.hpp"
#include "bridge/state/NativeEntries.hpp"
#include "platform/core/Exception.hpp"

namespace tarvix::bridge {

namespace {

// Puts C++ types and the framework's error texts over the Lua C API. The type checks throw a C++
// exception, not a Lua error. Integer reads go through numberToInt64, which leaves to wrapToInt64
// the values a plain cast cannot take, and text reads go through luaS_tolstring32, which gives
// null for anything but strings and numbers.
bool isPseudoIndex(int index) { return index <= LUA_REGISTRYINDEX; }

}  // namespace

int LuaDLL::lua_absindex(lua_State* L, int index) {
    if (index > 0 || isPseudoIndex(index)) return index;
    // With five values on the stack, -1 becomes -1 + 5 + 1 = 5. The result keeps naming the same
    // slot after further pushes, which the negative index does not.
    return index + ::lua_gettop(L) + 1;
}

void LuaDLL::lua_getref(lua_State* L, int reference) { ::lua_rawgeti(L, LUA_REGISTRYINDEX, reference); }

void LuaDLL::lua_unref(lua_State* L, int reference) { ::luaL_unref(L, LUA_REGISTRYINDEX, reference); }

void LuaDLL::lua_pushinteger(lua_State* L, int32_t value) {
    ::lua_pushinteger(L, static_cast<lua_Integer>(value));
}

void LuaDLL::lua_pushboolean(lua_State* L, bool value) { ::lua_pushboolean(L, value ? 1 : 0); }

void LuaDLL::lua_pushglobaltable(lua_State* L) { ::lua_pushvalue(L, LUA_GLOBALSINDEX); }

void LuaDLL::lua_pushlstring(lua_State* L, std::span<const uint8_t> bytes) {
    // An empty span may carry a null pointer; luaS_pushlstring substitutes "" when the length is
    // not positive.
    luaS_pushlstring(L, reinterpret_cast<const char*>(bytes.data()), static_cast<int32_t>(bytes.size()));
}

void LuaDLL::lua_pushlstring(lua_State* L, const std::string& text) {
    ::lua_pushlstring(L, text.data(), text.size());
}

bool LuaDLL::lua_isstring(lua_State* L, int index) { return ::lua_isstring(L, index) > 0; }

bool LuaDLL::lua_toboolean(lua_State* L, int index) { return ::lua_toboolean(L, index) > 0; }

bool LuaDLL::lua_checkstack(lua_State* L, int extra) { return ::lua_checkstack(L, extra) > 0; }

std::string LuaDLL::lua_typenamestr(lua_State* L, int type) { return ::lua_typename(L, type); }

std::string LuaDLL::luaL_typenamestr(lua_State* L, int index) {
    return ::lua_typename(L, ::lua_type(L, index));
}

void LuaDLL::luaL_checktype(lua_State* L, int index, int type) {
    int actual = ::lua_type(L, index);
    // The match is exact, without Lua's coercions: the string "12" fails a check for a number.
    if (actual == type) return;
    throw core::Exception("LuaException", "arg " + std::to_string(index) + " expect " +
                                              lua_typenamestr(L, type) + ", got " +
                                              lua_typenamestr(L, actual));
}

int64_t LuaDLL::luaL_checkinteger(lua_State* L, int index) {
    luaL_checktype(L, index, LUA_TNUMBER);
    return numberToInt64(::lua_tonumber(L, index));
}

double LuaDLL::luaL_checknumber(lua_State* L, int index) {
    luaL_checktype(L, index, LUA_TNUMBER);
    return ::lua_tonumber(L, index);
}

std::string LuaDLL::lua_totext(lua_State* L, int index) {
    int32_t length = 0;
    // Lua converts a number to a string in place here, so using this on a number key during
    // lua_next would confuse the traversal.
    const char* bytes = luaS_tolstring32(L, index, &length);
    if (bytes == nullptr || length < 1) return {};
    // "ab\0cd" gives "ab", while "\0ab" has nothing before its zero and is returned whole, all
    // three bytes.
    size_t upToZero = strnlen(bytes, static_cast<size_t>(length));
    if (upToZero > 0) return std::string(bytes, upToZero);
    return std::string(bytes, static_cast<size_t>(length));
}

std::optional<std::vector<uint8_t>> LuaDLL::lua_tobytes(lua_State* L, int index) {
    int32_t length = 0;
    const char* bytes = luaS_tolstring32(L, index, &length);
    if (bytes == nullptr) return std::nullopt;
    const auto* first = reinterpret_cast<const uint8_t*>(bytes);
    return std::vector<uint8_t>(first, first + length);
}

size_t LuaDLL::lua_rawlen(lua_State* L, int index) { return luaS_objlen(L, index); }

int LuaDLL::lua_dostring(lua_State* L, const std::string& text) {
    // The text passes as a C string, so a zero byte inside it ends the chunk there.
    int status = ::luaL_loadstring(L, text.c_str());
    if (status != 0) return status;
    return ::lua_pcall(L, 0, LUA_MULTRET, 0);
}

int LuaDLL::LuaErrorHandler(lua_State* L) {
    Logger::LogError("LuaError : " + lua_totext(L, -1));
    ::lua_getglobal(L, "debug");
    ::lua_getfield(L, -1, "traceback");
    ::lua_pushvalue(L, 1);
    ::lua_pushinteger(L, 2);
    ::lua_call(L, 2, 1);
    // Level 2 starts the traceback above this handler's own frame. The pop below then removes the
    // traceback and the debug table, so the error value is on top again for the debugger hook.
    Logger::LogError(lua_totext(L, -1));
    ::lua_pop(L, 2);
    // The hook answers 0, so a pcall using this handler receives nil in place of the message,
    // which by then is in the log.
    return LuaDebugger_ErrorHandler(L);
}

int64_t LuaDLL::wrapToInt64(double value) {
    // fmod of an infinity is NaN, and casting a NaN to an integer is undefined, so both leave
    // early.
    if (std::isnan(value) || std::isinf(value)) return 0;
    const double whole = std::trunc(value);
    constexpr double two63 = 9223372036854775808.0;
    constexpr double two64 = 18446744073709551616.0;
    double wrapped = std::fmod(whole, two64);  // exact: |whole| >= 2^63 is a multiple of 2^11
    // fmod keeps the sign of its input, so this moves a negative remainder into [0, 2^64): -2^63 -
    // 2048 becomes 2^63 - 2048.
    if (wrapped < 0) wrapped += two64;
    uint64_t bits = wrapped >= two63 ? static_cast<uint64_t>(wrapped - two63) + (uint64_t{1} << 63)
                                     : static_cast<uint64_t>(wrapped);
    // Bit patterns from 2^63 up turn negative: an input of exactly 2^63 comes out as -2^63, and
    // 2^64 + 4096 as 4096.
    return static_cast<int64_t>(bits);
}

}  // namespace tarvix::bridge
