// MatchType: whether script arguments fit framework parameter types, for choosing among overloads.
#pragma once

#include <array>
#include <lua.hpp>
#include <span>

#include "bridge/marshal/LuaOut.hpp"
#include "bridge/marshal/Marshal.hpp"
#include "platform/core/Members.hpp"
#include "platform/core/Type.hpp"

namespace tarvix::bridge {

// A userdata fits when the object it carries is, derives from or implements `type`; one that
// carries no object fails the call.
bool fitsUserdata(lua_State* L, int pos, const core::Type& type);

// The value at `pos`, whose script type is `luaType`, fits `type`. Numbers fit the numeric kinds and
// enumerations but never a boolean (whose check would then reject them); nil fits every reference
// kind; a userdata fits by its object's run-time type, and one that carries no object fails the call.
bool matchType(lua_State* L, int pos, int luaType, const core::Type& type);
bool matchType(lua_State* L, int pos, const core::Type& type);
// Exactly as many arguments from `first` to `total` (inclusive) as types, each fitting in order.
bool matchType(lua_State* L, int total, int first, std::span<const core::Type* const> types);
bool matchType(lua_State* L, int total, int first, std::span<const core::ParameterInfo> parameters);
template <class... Types>
requires(sizeof...(Types) >= 1 && sizeof...(Types) <= 10 &&
         (std::is_same_v<Types, core::Type> && ...)) bool matchType(lua_State* L, int total, int first,
                                                                    const Types&... types) {
    const std::array<const core::Type*, sizeof...(Types)> list{&types...};
    return matchType(L, total, first, std::span<const core::Type* const>(list));
}

// The typed form the bindings use: the parameter kind's own match (Marshal<T>), which agrees with the
// kind's check.
template <class T>
bool matchArgument(lua_State* L, int pos) {
    return Marshal<T>::match(L, pos);
}

// An out position: nil or a userdata carrying the LuaOut marker.
bool matchOutMarker(lua_State* L, int pos);

}  // namespace tarvix::bridge
