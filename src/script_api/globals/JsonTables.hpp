// JsonTables: the global functions JsonToLua and JsonToLuaRec, JSON objects read into script tables.
//
// Read by RapidJSON's SAX reader straight into the script stack: it keeps 64-bit integers exact
// (each number is seen as its own text) and is the fastest JSON reader among the Debian packages.
// The reader is iterative, so deep nesting cannot exhaust the C stack.
#pragma once

#include <lua.hpp>

namespace tarvix::script_api {

class JsonTables {
public:
    // Kept nesting of JsonToLuaRec beyond which the text is refused with a script error.
    static constexpr int kMaxDepth = 1000;

    JsonTables() = delete;

    // JsonToLua(text) -> table of the object's string members; nothing for a missing or empty
    // text; for a text that is no JSON object it logs "JsonToLua: is not json data=" and the text.
    static int JsonToLua(lua_State* L);
    // JsonToLuaRec(text) -> table of the object's integer, string, boolean and object members,
    // nested; an empty table for a text that is no JSON object; nothing for a missing or empty text.
    static int JsonToLuaRec(lua_State* L);
};

}  // namespace tarvix::script_api
