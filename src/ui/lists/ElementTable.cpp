/*
 * Reads single keys of a Lua table kept at a fixed stack index; each public read pops what Get
 * pushed.
 */
#include "ui/lists/ElementTable.hpp"

#include "ui/lists/HeightText.hpp"

namespace tarvix::ui {

// m_restore is built before the table is pushed, so the table goes too when the stack is set back.
ElementTable::ElementTable(const bridge::LuaTable& table) : m_l(table.L()), m_restore(m_l) {
    table.push(m_l);
    m_index = lua_gettop(m_l);
}

void ElementTable::Get(std::string_view key) const {
    lua_pushlstring(m_l, key.data(), key.size());
    lua_rawget(m_l, m_index);
}

bool ElementTable::IsSet(std::string_view key) const {
    Get(key);
    const bool set = lua_toboolean(m_l, -1) != 0;
    lua_pop(m_l, 1);
    return set;
}

std::optional<float> ElementTable::Height(std::string_view key) const {
    Get(key);
    std::optional<float> height;
    // The exact type is tested because lua_isnumber would also accept numeric strings, which must
    // go through ParseHeightText.
    if (lua_type(m_l, -1) == LUA_TNUMBER) {
        height = static_cast<float>(lua_tonumber(m_l, -1));
    } else if (lua_type(m_l, -1) == LUA_TSTRING) {
        size_t length = 0;
        const char* text = lua_tolstring(m_l, -1, &length);
        height = ParseHeightText({text, length});
    }
    lua_pop(m_l, 1);
    return height;
}

}  // namespace tarvix::ui
