// Helper: the bridge's own script library, the class table `Tarvix`.
#pragma once

#include <cstdint>
#include <lua.hpp>

#include "platform/core/Object.hpp"
#include "platform/core/Type.hpp"

namespace tarvix::bridge {

class LuaOut;

// A static class: scripts reach it only as the class table `Tarvix`. Every function below but
// `Class` is a static member behind the check closure (result convention).
class Helper final : public core::Object {
    TARVIX_OBJECT(Helper)

public:
    static constexpr int32_t version = 0x1500;

    Helper() = delete;

    // Registers `Tarvix` with its functions, the read-only properties `out` and `version`, and the
    // script-side class builder `Tarvix.Class`. Run once per state, after the other bridge libraries.
    static void reg(lua_State* L);

    // The one out marker, made with the class.
    static LuaOut& luaOut();

    static int CreateAction(lua_State* L);
    static int CreateClass(lua_State* L);
    static int GetClass(lua_State* L);
    static int iter(lua_State* L);
    static int ToString(lua_State* L);
    static int As(lua_State* L);
    static int IsNull(lua_State* L);
    static int MakeArray(lua_State* L);
    static int ToBytes(lua_State* L);
};

}  // namespace tarvix::bridge
