// TarvixArray: the shared metatable "TarvixArray" that makes framework arrays one-based in scripts.
#pragma once

#include <lua.hpp>

#include "platform/core/Object.hpp"
#include "platform/core/Type.hpp"

namespace tarvix::core {
class ArrayBase;
}

namespace tarvix::bridge {

class TarvixArray {
public:
    TarvixArray() = delete;

    // Builds the metatable and stores it in the registry under "TarvixArray"; once per state, when
    // the bridge libraries open.
    static void init(lua_State* L);

    // "__index": an element by number (from 1; "index base 1" below), or the property "Length" or
    // "Table"; other names fail with "Can't find property named {key}". Behind the check closure.
    static int luaIndex(lua_State* L);
    // "__newindex": an element by number, the value converted to the element type. Check closure.
    static int luaNewIndex(lua_State* L);
    // Plain "__len" and "__tostring" ("Array<{element short name}>").
    static int len(lua_State* L);
    static int tostring(lua_State* L);

    // An array argument (TarvixObject::checkArray): the array carried by an array userdata at `pos`
    // when its element type is `elementType`, else null.
    static core::ArrayBase* userdataArray(lua_State* L, int pos, const core::Type& elementType);
    // Stores the raw elements 1..n of the table at `pos` into `array` (made with the table's raw
    // length): numbers, booleans, text and enumeration values are converted to the element type
    // first; an element that can't be stored fails.
    static void fillFromTable(lua_State* L, int pos, core::ArrayBase& array);
};

}  // namespace tarvix::bridge
