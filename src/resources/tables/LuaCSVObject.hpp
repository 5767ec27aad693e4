// LuaCSVObject: a configuration table handed to scripts, with its key column and key index.
#pragma once

#include <cstdint>
#include <lua.hpp>
#include <string>

#include "platform/core/Dictionary.hpp"
#include "resources/tables/CSVDocument.hpp"

namespace tarvix::resources {

class LuaCSVObject : public core::Object {
    TARVIX_OBJECT(LuaCSVObject)
public:
    LuaCSVObject();

    // Pushes exactly one value: row `row` (0-based) as a table of column name -> value without the
    // key column, commented columns and columns of unknown type; nil outside the rows. Main thread.
    void PushRow(lua_State* L, int32_t row) const;
    // The 0-based row of a key read from the script at `pos` by the key column's kind, or -1.
    int32_t FindRow(lua_State* L, int pos) const;

    std::string Name;                                              // table name
    core::Ref<CSVDocument::Column> KeyCol;                         // key column, or null
    core::Ref<CSVDocument> Loader;                                 // the table
    core::Ref<CSVDocument::CSVKeyIndexer> Indexer;                 // native index of an integer key
    int32_t nRow = 0;                                              // rows at creation
    core::Ref<core::Dictionary<double, int32_t>> DoubleKeys;       // Float key -> row
    core::Ref<core::Dictionary<std::string, int32_t>> StringKeys;  // String key -> row

    // Registration of the script class "LuaCSVObject" (constructor and fields; PushRow hidden).
    static void reg(lua_State* L);
};

// Pushes one cell of `col` at 0-based `row` by the column's type (numbers, string, boolean);
// nothing for a column of unknown type. Returns the number of values pushed.
int PushCSVValue(lua_State* L, const CSVDocument::Column& col, int32_t row);

}  // namespace tarvix::resources
