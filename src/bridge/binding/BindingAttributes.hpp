// BindingAttributes: the order of the binder lists, the one binding mark read while the system runs.
#pragma once

#include <cstdint>
#include <lua.hpp>
#include <span>
#include <string_view>
#include <vector>

namespace tarvix::bridge {

// A class registration function: builds one type's tables in the state.
using RegisterFunction = void (*)(lua_State* L);

// Places a binder list among the others: lower orders register first.
struct LuaBinderAttribute {
    int32_t order = 0;
};

// One binder list: its mark and the function that hands out its registration functions in the
// order in which they must run.
struct BinderList {
    std::string_view name;      // for logs and tests
    LuaBinderAttribute binder;  // its place among the lists
    std::vector<RegisterFunction> (*GetBindList)();
};

// The registration functions of every list, lists ordered by `order` (equal orders keep the given
// order), each list's functions in its own order.
std::vector<RegisterFunction> collectBindLists(std::span<const BinderList> lists);

}  // namespace tarvix::bridge
