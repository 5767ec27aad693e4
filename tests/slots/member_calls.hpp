// A member table: rows that name a script member ("Class.static", "Class:instance", or a dotted
// path through tables and objects) with one call of it, and the check that finds each member and runs
// its call.
#pragma once

#include <gtest/gtest.h>

#include <lua.hpp>
#include <span>
#include <string>
#include <string_view>

#include "bridge/script_case.hpp"

namespace tarvix::testing {

struct MemberCall {
    std::string_view member;
    std::string_view call;  // a chunk run with the test's fixtures in scope; empty: called elsewhere
};

// Answers "" when the member exists, else what is missing; run with the member's path. A dotted
// path may pass through objects (an object view's members are found by indexing).
constexpr const char* kFindMember = R"(
local path = ...
local function lookup(dotted)
    local v = _G
    for part in dotted:gmatch('[^.]+') do
        if type(v) ~= 'table' and type(v) ~= 'userdata' then return nil end
        local ok, found = pcall(function() return v[part] end)
        if not ok then return nil end
        v = found
    end
    return v
end
local class, name = path:match('^(.+):([^:]+)$')
if class == nil then
    local owner, key = path:match('^(.+)%.([^.]+)$')
    local value = owner and lookup(owner) or _G
    if owner and type(value) ~= 'table' and type(value) ~= 'userdata' then return 'no table ' .. owner end
    if owner and type(value) == 'table' and rawget(value, '__fullname') ~= nil then
        local t = getmetatable(value)
        while t ~= nil do
            if rawget(t, key) ~= nil then return '' end
            t = rawget(t, '__parent')
        end
        return 'missing'
    end
    local ok, found = pcall(function() return value[key or path] end)
    if not ok then return tostring(found):find('write only', 1, true) and '' or tostring(found) end
    return found ~= nil and '' or 'missing'
end
local classTable = lookup(class)
if type(classTable) ~= 'table' or rawget(classTable, '__fullname') == nil then return 'no class ' .. class end
local t = debug.getregistry()[rawget(classTable, '__fullname')]
while t ~= nil do
    if rawget(t, name) ~= nil then return '' end
    t = rawget(t, '__parent')
end
return 'missing'
)";

// Fails for every row whose member is missing or whose call raises an error.
inline void expectEveryMemberAnswers(bridge::TarvixState& state, std::span<const MemberCall> rows) {
    lua_State* L = state.L();
    ASSERT_EQ(luaL_loadstring(L, kFindMember), 0) << lua_tostring(L, -1);
    const int find = lua_gettop(L);
    for (const MemberCall& row : rows) {
        lua_pushvalue(L, find);
        lua_pushlstring(L, row.member.data(), row.member.size());
        ASSERT_EQ(lua_pcall(L, 1, 1, 0), 0) << lua_tostring(L, -1);
        const std::string missing = lua_tostring(L, -1);
        lua_pop(L, 1);
        EXPECT_EQ(missing, "") << row.member;
        if (!missing.empty()) continue;
        EXPECT_EQ(bridge::testing::runSnippet(state, std::string(row.call) + " return 'ok'"), "ok")
            << row.member << ": " << row.call;
    }
    lua_settop(L, find - 1);
}

}  // namespace tarvix::testing
