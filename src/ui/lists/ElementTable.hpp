// ElementTable: the height keys of a variable-height list's element, read and written in place.
#pragma once

#include <lua.hpp>
#include <optional>
#include <string_view>

#include "bridge/handles/LuaTable.hpp"
#include "bridge/state/LuaStackGuard.hpp"

namespace tarvix::ui {

// Holds the element's table on its state's stack for the object's life (the stack is set back after
// it), and touches the keys raw: elements are plain data tables, so no metamethod runs and nothing is
// allocated on the framework's side. Owner thread only.
class ElementTable {
public:
    explicit ElementTable(const bridge::LuaTable& table);
    ElementTable(const ElementTable&) = delete;
    ElementTable& operator=(const ElementTable&) = delete;

    // The key's value is neither nil nor false.
    bool IsSet(std::string_view key) const;
    // A number as it is; a text parsed as a decimal float whatever the locale; none otherwise.
    std::optional<float> Height(std::string_view key) const;
    void SetTrue(std::string_view key) {
        Set(key, [](lua_State* L) { lua_pushboolean(L, 1); });
    }
    void SetNil(std::string_view key) {
        Set(key, [](lua_State* L) { lua_pushnil(L); });
    }
    void SetNumber(std::string_view key, double value) {
        Set(key, [value](lua_State* L) { lua_pushnumber(L, value); });
    }

private:
    template <class Push>
    void Set(std::string_view key, Push push) {
        lua_pushlstring(m_l, key.data(), key.size());
        push(m_l);
        lua_rawset(m_l, m_index);
    }
    // Pushes the key's value.
    void Get(std::string_view key) const;

    lua_State* m_l;                   // the element's state
    bridge::LuaStackGuard m_restore;  // sets the stack back
    int m_index;                      // the table's stack index
};

}  // namespace tarvix::ui
