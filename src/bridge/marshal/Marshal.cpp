// Marshal: the overload tests shared by the per-kind traits.
#include "bridge/marshal/Marshal.hpp"

#include "bridge/marshal/MatchType.hpp"

namespace tarvix::bridge::detail {

// Tests whether a script argument fits a parameter during overload matching, without converting
// it. Tables are compared by the type's short name and userdata by the object they carry; nil fits
// an object but not a value record.
bool matchValueRecord(lua_State* L, int pos, const core::Type& type) {
    switch (lua_type(L, pos)) {
        case LUA_TTABLE:
            return luaS_checkluatype(L, pos, type.Name().c_str()) != 0;
        case LUA_TUSERDATA:
            return fitsUserdata(L, pos, type);
        default:
            return false;
    }
}

bool matchObject(lua_State* L, int pos, const core::Type& type) {
    switch (lua_type(L, pos)) {
        case LUA_TNIL:
            return true;
        case LUA_TTABLE:
            // Only an answer of exactly 1 counts as deriving from the type.
            return luaS_subclassof(L, pos, type.Name().c_str()) == 1;
        case LUA_TUSERDATA:
            return fitsUserdata(L, pos, type);
        default:
            return false;
    }
}

}  // namespace tarvix::bridge::detail
