// A bridge state with the remote-call codec over a connection that is not connected.
#pragma once

#include <gtest/gtest.h>

#include <lua.hpp>
#include <string>
#include <vector>

#include "bridge/state/TarvixState.hpp"
#include "net/connection/GameConnection.hpp"
#include "net/rpc/LuaRpc.hpp"

namespace tarvix::net::testing {

using Bytes = std::vector<uint8_t>;

class RpcFixture : public ::testing::Test {
protected:
    void SetUp() override {
        state = core::MakeRef<bridge::TarvixState>();
        L = state->L();
        rpc = std::make_unique<LuaRpc>(L, &connection);
        LuaRpc::SetCltLogicLuaRpc(rpc.get());
    }
    void TearDown() override {
        rpc.reset();
        state->Close();
    }

    // Runs a chunk; the error text, or empty on success.
    std::string run(const std::string& chunk) {
        if (luaL_dostring(L, chunk.c_str()) == 0) return {};
        std::string error = lua_tostring(L, -1);
        lua_pop(L, 1);
        return error;
    }
    // The value of a global as text.
    std::string global(const char* name) {
        lua_getglobal(L, name);
        std::string text = lua_isnil(L, -1) ? "nil" : (lua_tostring(L, -1) ? lua_tostring(L, -1) : "?");
        lua_pop(L, 1);
        return text;
    }
    Bytes payload() const {
        const auto& buffer = rpc->payload();
        return Bytes(buffer.data(), buffer.data() + buffer.WritePosition());
    }

    GameConnection connection;
    core::Ref<bridge::TarvixState> state;
    lua_State* L = nullptr;
    std::unique_ptr<LuaRpc> rpc;
};

}  // namespace tarvix::net::testing
