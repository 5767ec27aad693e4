// LuaCSVObject: row pushes, key lookups and the script class registration.
#include "resources/tables/LuaCSVObject.hpp"

#include <cmath>

#include "bridge/binding/Bind.hpp"
#include "platform/core/Exception.hpp"

namespace tarvix::resources {

// Moves table cells from a loaded CSVDocument to the Lua stack and turns script keys into row
// numbers. A lookup runs in two steps: FindRow reads a key from the stack and gives a 0-based row
// or a negative number, and PushRow turns that row into a Lua table, or nil when it is outside the
// rows. Which index FindRow asks depends on the key column's type, so KeyCol must agree with
// whichever of Indexer, DoubleKeys and StringKeys has been filled. Wrong key types are reported as
// C++ exceptions, so callers from Lua have to catch them.
TARVIX_DEFINE_TYPE(LuaCSVObject, "LuaCSVObject", core::Object)

namespace {

using VT = CSVDocument::ValueType;

[[noreturn]] void BadKey(int pos, const char* want) {
    throw core::Exception(core::ExceptionKind::Argument, "arg " + std::to_string(pos) + " must be " + want);
}

// Checks the type itself because lua_tonumber would also accept text such as "12"; here that text
// is refused.
double NumberAt(lua_State* L, int pos) {
    if (lua_type(L, pos) != LUA_TNUMBER) BadKey(pos, "a number");
    return lua_tonumber(L, pos);
}

// A script number as a 64-bit integer; nothing when it has a fraction or lies outside the range.
bool ToInt64(double n, int64_t& out) {
    // 2^63 is excluded because the cast could not hold it, while -2^63 still fits. So 3.0 gives 3,
    // and 3.5, NaN and infinity are refused.
    if (!std::isfinite(n) || n != std::trunc(n) || n < -9223372036854775808.0 || n >= 9223372036854775808.0)
        return false;
    out = static_cast<int64_t>(n);
    return true;
}

// A key map, which scripts can set to nil through the object's fields.
template <class Map>
const Map& KeyMap(const core::Ref<Map>& map, const char* name) {
    if (!map) throw core::Exception(core::ExceptionKind::NullReference, std::string(name) + " is nil");
    return *map;
}

}  // namespace

LuaCSVObject::LuaCSVObject()
    : DoubleKeys(core::MakeRef<core::Dictionary<double, int32_t>>()),
      StringKeys(core::MakeRef<core::Dictionary<std::string, int32_t>>()) {}

int PushCSVValue(lua_State* L, const CSVDocument::Column& col, int32_t row) {
    switch (col.Type()) {
        case VT::Float: lua_pushnumber(L, col.GetFloat(row)); return 1;
        case VT::Integer8: lua_pushnumber(L, col.GetInteger8(row)); return 1;
        case VT::UInteger8: lua_pushnumber(L, col.GetUInteger8(row)); return 1;
        case VT::Integer16: lua_pushnumber(L, col.GetInteger16(row)); return 1;
        case VT::UInteger16: lua_pushnumber(L, col.GetUInteger16(row)); return 1;
        case VT::Integer32: lua_pushnumber(L, col.GetInteger32(row)); return 1;
        case VT::UInteger32: lua_pushnumber(L, col.GetUInteger32(row)); return 1;
        // Script numbers are doubles, so 64-bit values beyond 2^53 may be rounded here.
        case VT::Integer64: lua_pushnumber(L, double(col.GetInteger64(row))); return 1;
        case VT::UInteger64: lua_pushnumber(L, double(col.GetUInteger64(row))); return 1;
        case VT::String: {
            const std::string text = col.GetString(row);
            lua_pushlstring(L, text.data(), text.size());
            return 1;
        }
        case VT::Boolean: lua_pushboolean(L, col.GetBoolean(row)); return 1;
    }
    return 0;
}

void LuaCSVObject::PushRow(lua_State* L, int32_t row) const {
    if (!Loader || row < 0 || row >= Loader->RowCount()) {
        lua_pushnil(L);
        return;
    }
    const int top = lua_gettop(L);
    lua_createtable(L, 0, Loader->ColumnCount());
    try {
        for (const auto& col : Loader->Columns()) {
            if (col == KeyCol || col->Commented()) continue;
            lua_pushlstring(L, col->Name().data(), col->Name().size());
            if (PushCSVValue(L, *col, row) == 0) {
                // No value was pushed, so the column name is still on top and must go before the
                // next column.
                lua_pop(L, 1);
                continue;
            }
            lua_rawset(L, -3);
        }
    } catch (...) {
        // Drops the half-built table and any loose name, so a caller that catches the exception
        // finds the stack as it was.
        lua_settop(L, top);
        throw;
    }
}

int32_t LuaCSVObject::FindRow(lua_State* L, int pos) const {
    if (!KeyCol) {
        int64_t number;
        // Without a key column the script passes a 1-based row number: 1 gives row 0. The lower
        // bound keeps number - 1 inside the int32_t range, and 0 or less gives a negative row,
        // which PushRow answers with nil.
        if (!ToInt64(NumberAt(L, pos), number) || number < INT32_MIN + 1LL || number > INT32_MAX) return -1;
        return int32_t(number - 1);
    }
    int32_t row = -1;
    switch (KeyCol->Type()) {
        case VT::Integer8: case VT::UInteger8: case VT::Integer16: case VT::UInteger16:
        case VT::Integer32: case VT::UInteger32: case VT::Integer64: case VT::UInteger64: {
            int64_t key;
            // A key with a fraction, such as 2.5, matches no row and leaves row at -1.
            if (Indexer && ToInt64(NumberAt(L, pos), key)) row = Indexer->FindIndex(key);
            break;
        }
        case VT::String: {
            // lua_isstring also accepts numbers, so the key 12 is looked up as the text "12".
            if (!lua_isstring(L, pos)) BadKey(pos, "a string");
            size_t size = 0;
            const char* text = lua_tolstring(L, pos, &size);
            KeyMap(StringKeys, "StringKeys").TryGetValue(std::string(text, size), row);
            break;
        }
        case VT::Float: KeyMap(DoubleKeys, "DoubleKeys").TryGetValue(NumberAt(L, pos), row); break;
        default: break;  // a Boolean key finds nothing
    }
    return row < 0 ? -1 : row;
}

void LuaCSVObject::reg(lua_State* L) {
    using namespace bridge;
    ClassBinder<LuaCSVObject>(L, "LuaCSVObject")
        .constructor<&construct<LuaCSVObject>>()
        .field<"Name", &LuaCSVObject::Name>()
        .field<"KeyCol", &LuaCSVObject::KeyCol>()
        .field<"Loader", &LuaCSVObject::Loader>()
        .field<"Indexer", &LuaCSVObject::Indexer>()
        .field<"nRow", &LuaCSVObject::nRow>()
        .field<"DoubleKeys", &LuaCSVObject::DoubleKeys>()
        .field<"StringKeys", &LuaCSVObject::StringKeys>()
        .end();
}

}  // namespace tarvix::resources
