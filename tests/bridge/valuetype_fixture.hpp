// A fresh Lua state with the value-type script run in it, and a helper that runs snippets.
#pragma once

#include <gtest/gtest.h>

#include <lua.hpp>
#include <string>

#include "bridge/valuetypes/TarvixValueType.hpp"
#include "script_case.hpp"

namespace tarvix::bridge::testing {

// The least of the framework's bindings over which the value-type script runs: the script table
// Engine with the 2-component vector's class table.
inline constexpr const char* kEngineBindingsStandIn = "Engine = {Vector2 = {}}";

class ValueTypeState {
public:
    // `prelude` runs before the value-type script, to stand in for the framework's bindings.
    explicit ValueTypeState(const char* prelude = kEngineBindingsStandIn) : L(luaL_newstate()) {
        luaL_openlibs(L);
        if (luaL_dostring(L, prelude) != 0) ADD_FAILURE() << lua_tostring(L, -1);
        TarvixValueType::reg(L);
    }
    ~ValueTypeState() { lua_close(L); }
    ValueTypeState(const ValueTypeState&) = delete;
    ValueTypeState& operator=(const ValueTypeState&) = delete;

    // tostring of the snippet's first result, or "error: " and the message.
    std::string run(const std::string& snippet) {
        const int top = lua_gettop(L);
        const std::string chunk =
            "local V2, V3, V4 = Engine.Vector2, Engine.Vector3, Engine.Vector4\n"
            "local Q, C = Engine.Quaternion, Engine.Color\n"
            "return tostring((function() " +
            snippet + "\nend)())";
        std::string result;
        if (luaL_loadbuffer(L, chunk.data(), chunk.size(), "=snippet") != 0 || lua_pcall(L, 0, 1, 0) != 0)
            result = std::string("error: ") + lua_tostring(L, -1);
        else
            result = lua_tostring(L, -1);
        lua_settop(L, top);
        return result;
    }

    lua_State* const L;
};

// Snippet tables run in one state shared by every suite derived from this.
class ValueTypeSnippets : public ::testing::TestWithParam<ScriptCase> {
protected:
    static ValueTypeState& state() {
        static ValueTypeState shared;
        return shared;
    }
    void expectResult() { EXPECT_EQ(state().run(GetParam().snippet), GetParam().expected); }
};

}  // namespace tarvix::bridge::testing
