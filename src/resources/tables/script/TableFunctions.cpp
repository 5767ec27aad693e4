// TableFunctions: configuration tables as script tables and table objects.
#include <cmath>
#include <optional>
#include <string>
#include <vector>

#include "bridge/marshal/TarvixObject.hpp"
#include "platform/core/Exception.hpp"
#include "platform/engine/EngineLog.hpp"
#include "resources/tables/CsvLoaderManager.hpp"
#include "resources/tables/DataManager.hpp"
#include "resources/tables/LuaCSVObject.hpp"
#include "resources/tables/script/TableScripting.hpp"
#include "script_api/globals/NameArrayArgument.hpp"

namespace tarvix::resources {

namespace {

using VT = CSVDocument::ValueType;

// Runs `body`; a failure it throws becomes a script error carrying its text.
template <class Body>
int Guarded(lua_State* L, Body body) {
    std::string failure;
    try {
        return body();
    } catch (const std::exception& e) {
        failure = e.what();
    }
    // Raised only after the catch block has ended, because a Lua error may jump out without
    // running C++ destructors; by now the exception and the locals of `body` are gone.
    return luaL_error(L, "%s", failure.c_str());
}

std::optional<std::string> StringArg(lua_State* L, int pos) {
    // Numbers are refused here, although Lua would convert them, and the length keeps zero bytes
    // inside the text.
    if (lua_type(L, pos) != LUA_TSTRING) return std::nullopt;
    size_t size = 0;
    const char* text = lua_tolstring(L, pos, &size);
    return std::string(text, size);
}

// The table of argument 1 through the shell's cache (not cached when new), or null.
core::Ref<CSVDocument> TableArg(lua_State* L) {
    auto name = StringArg(L, 1);
    return name ? DataManager::GetCSVLoader(*name, false, true) : core::Ref<CSVDocument>();
}

LuaCSVObject& TableObjectArg(lua_State* L) {
    auto* object = lua_type(L, 1) == LUA_TUSERDATA ? dynamic_cast<LuaCSVObject*>(bridge::TarvixObject::checkObj(L, 1))
                                                   : nullptr;
    // Scripts can set Loader to nil through the object's fields, so it is checked on each call and
    // callers may use it without a test.
    if (!object || !object->Loader)
        throw core::Exception(core::ExceptionKind::Argument, "arg 1 must be a LuaCSVObject");
    return *object;
}

// Pushes a table of column name -> value of `row` without commented columns and `skip`.
void PushRowTable(lua_State* L, const CSVDocument& doc, int32_t row, const CSVDocument::Column* skip) {
    lua_createtable(L, 0, doc.ColumnCount());
    for (const auto& col : doc.Columns()) {
        if (col.get() == skip || col->Commented()) continue;
        lua_pushlstring(L, col->Name().data(), col->Name().size());
        if (PushCSVValue(L, *col, row) == 0)
            lua_pop(L, 1);
        else
            lua_rawset(L, -3);
    }
}

// Pushes the cell, or nil for a column of unknown type or no column.
void PushCellOrNil(lua_State* L, const CSVDocument::Column* col, int32_t row) {
    // One value is pushed in each case, as the callers' lua_rawseti takes exactly one.
    if (!col || PushCSVValue(L, *col, row) == 0) lua_pushnil(L);
}

// Fills the key maps of a Float or String key column (later rows replace earlier ones).
void IndexKeys(LuaCSVObject& object) {
    const CSVDocument::Column& col = *object.KeyCol;
    object.Indexer = col.CreateIndexer();
    // An indexer makes the maps needless; without one they are filled below for Float and String,
    // and any other type leaves them empty.
    if (object.Indexer) return;
    for (int32_t row = 0; row < col.RowCount(); ++row) {
        if (col.Type() == VT::Float) object.DoubleKeys->Set(double(col.GetFloat(row)), row);
        else if (col.Type() == VT::String) object.StringKeys->Set(col.GetString(row), row);
        else return;
    }
}

}  // namespace

// Gives a table object, or a plain empty table when there are no rows. A missing table or an
// unknown key column gives no values. With no key name KeyCol stays null, and GetCSVRow then reads
// its key as a 1-based row number.
int LoadCSVObject(lua_State* L) {
    return Guarded(L, [&] {
        core::Ref<CSVDocument> doc = TableArg(L);
        if (!doc) return 0;
        if (doc->RowCount() == 0) {
            lua_newtable(L);
            return 1;
        }
        auto object = core::MakeRef<LuaCSVObject>();
        object->Loader = doc;
        // TableArg returns a table only when argument 1 is a string, so the optional holds a value
        // here.
        object->Name = *StringArg(L, 1);
        object->nRow = doc->RowCount();
        if (auto key = StringArg(L, 2); key && !key->empty()) {
            object->KeyCol = doc->GetColumn(std::string_view(*key));
            if (!object->KeyCol) return 0;
            IndexKeys(*object);
        }
        bridge::TarvixObject::pushObject(L, object.get());
        return 1;
    });
}

// Returns true and the row, with nil for a key that is not found, or false alone after a failure.
// Failures are logged with a traceback and not raised, so a script has to test the first result.
int GetCSVRow(lua_State* L) {
    const int top = lua_gettop(L);
    std::string failure;
    try {
        const LuaCSVObject& object = TableObjectArg(L);
        const int32_t row = object.FindRow(L, 2);
        lua_pushboolean(L, 1);
        object.PushRow(L, row);
        return 2;
    } catch (const std::exception& e) {
        failure = e.what();
    }
    lua_settop(L, top);
    luaL_traceback(L, L, nullptr, 1);
    // The traceback text belongs to the Lua stack, so it is copied into the message before
    // lua_settop removes it.
    engine::EngineLog::LogError("GetCSVRow error " + failure + ", " + lua_tostring(L, -1));
    lua_settop(L, top);
    lua_pushboolean(L, 0);
    return 1;
}

// Arguments 2 to 5 name the columns to copy, in order, into one array per row. An empty or
// non-string name is dropped and later ones move up, but an unknown column keeps its place as nil:
// "id", "", "none", "hp" give id, nil, hp if the table has no column "none".
int LoadCSVObjectByLuaCSV(lua_State* L) {
    return Guarded(L, [&] {
        const LuaCSVObject& object = TableObjectArg(L);
        const CSVDocument& doc = *object.Loader;
        std::vector<core::Ref<CSVDocument::Column>> columns;
        for (int pos = 2; pos <= 5; ++pos)
            if (auto name = StringArg(L, pos); name && !name->empty())
                columns.push_back(doc.GetColumn(std::string_view(*name)));
        lua_createtable(L, doc.RowCount(), 0);
        for (int32_t row = 0; row < doc.RowCount(); ++row) {
            lua_createtable(L, int(columns.size()), 0);
            for (std::size_t i = 0; i < columns.size(); ++i) {
                PushCellOrNil(L, columns[i].get(), row);
                lua_rawseti(L, -2, int(i) + 1);
            }
            lua_rawseti(L, -2, row + 1);
        }
        return 1;
    });
}

int LoadCSV(lua_State* L) {
    return Guarded(L, [&] {
        core::Ref<CSVDocument> doc = TableArg(L);
        if (!doc) return 0;
        core::Ref<CSVDocument::Column> key;
        if (auto keyName = StringArg(L, 2); keyName && !keyName->empty()) {
            key = doc->GetColumn(std::string_view(*keyName));
            // An unknown key column in a table without rows still gives an empty table, since no
            // row needs the key.
            if (!key && doc->RowCount() > 0) return 0;
        }
        lua_newtable(L);
        for (int32_t row = 0; row < doc->RowCount(); ++row) {
            if (key) {
                if (PushCSVValue(L, *key, row) == 0) continue;
                if (lua_type(L, -1) == LUA_TNUMBER && std::isnan(lua_tonumber(L, -1))) {
                    lua_pop(L, 1);  // a NaN cannot be a table key
                    continue;
                }
            } else {
                lua_pushinteger(L, row + 1);
            }
            PushRowTable(L, *doc, row, key.get());
            // A repeated key replaces the row stored before, so the last one stays.
            lua_settable(L, -3);
        }
        return 1;
    });
}

// Returns two tables: column name to position, and the rows as arrays in those positions.
// Commented columns take no position, so id, a commented note and hp give id = 1 and hp = 2.
int LoadCSVEasy(lua_State* L) {
    return Guarded(L, [&] {
        core::Ref<CSVDocument> doc = TableArg(L);
        if (!doc) return 0;
        std::vector<const CSVDocument::Column*> shown;
        lua_newtable(L);
        for (const auto& col : doc->Columns()) {
            if (col->Commented()) continue;
            shown.push_back(col.get());
            lua_pushlstring(L, col->Name().data(), col->Name().size());
            lua_pushinteger(L, lua_Integer(shown.size()));
            lua_rawset(L, -3);
        }
        lua_createtable(L, doc->RowCount(), 0);
        for (int32_t row = 0; row < doc->RowCount(); ++row) {
            lua_createtable(L, int(shown.size()), 0);
            for (std::size_t i = 0; i < shown.size(); ++i) {
                PushCellOrNil(L, shown[i], row);
                lua_rawseti(L, -2, int(i) + 1);
            }
            lua_rawseti(L, -2, row + 1);
        }
        return 2;
    });
}

int LoadCsvMap(lua_State* L) {
    return Guarded(L, [&] {
        if (auto names = script_api::NameArrayArgument(L)) CsvLoaderManager::LoadCsv(std::move(*names));
        return 0;
    });
}

}  // namespace tarvix::resources
