// LuaStackGuard: sets a script stack back to the height it had when the guard was made.
#pragma once

#include <lua.hpp>

#include "bridge/state/BridgeCheck.hpp"

namespace tarvix::bridge {

// For code that may throw half-way through its pushes.
class LuaStackGuard {
public:
    explicit LuaStackGuard(lua_State* L) : m_l(L), m_top(lua_gettop(L)) {}
    ~LuaStackGuard() {
        TARVIX_BRIDGE_CHECK(lua_gettop(m_l) >= m_top, "guarded code popped values it did not push");
        lua_settop(m_l, m_top);
    }
    LuaStackGuard(const LuaStackGuard&) = delete;
    LuaStackGuard& operator=(const LuaStackGuard&) = delete;

    int top() const { return m_top; }

private:
    lua_State* m_l;  // the stack guarded
    int m_top;       // its height at construction
};

}  // namespace tarvix::bridge
