// Every member of the script event helpers and of the facade's UI and scene members called with
// hostile arguments: nothing crashes, and every failure reaches the script as a text.
#include "helpers_fixture.hpp"

namespace tarvix::script_api {
namespace {

using HelpersSweep = testing::HelperFixture;

// Calls the script helpers with every ordered pair of awkward values and reports which of them
// fail with something other than a text. The snippet gathers the values, sweeps each listed
// function through pcall and returns the call count, a space and the names of the offenders; the
// test then matches that string. The list starts with nil, so n is taken from the highest key in
// use, not from a count. For n values one sweep makes 2 * n * n calls, half of them with an extra
// argument or two.
constexpr const char* kSweep = R"(
local hostile = {nil, false, true, 0, -1, 0.5, 2^31, -2^31 - 1, 0/0, 1/0, '', 'a/b/c', 'a\0b', {}, {1, 2},
    function() error('hostile callback') end, coroutine.create(function() end), newproxy(false),
    ListInt(), Engine.GameObject('live'), Engine.GameObject('rect', Engine.RectTransform)}
local dead = Engine.GameObject('dead') Engine.Object.DestroyImmediate(dead) hostile[#hostile + 1] = dead
local n = 0 for k in pairs(hostile) do if k > n then n = k end end
local calls, bad = 0, {}
local function try(where, f, ...)
    calls = calls + 1
    local ok, e = pcall(f, ...)
    if not ok and type(e) ~= 'string' then bad[#bad + 1] = where end
end
local function sweep(where, f, self)
    for i = 1, n do
        for j = 1, n do
            local a, b = hostile[i], hostile[j]
            if self ~= nil then
                try(where, f, self, a, b)
                try(where, f, self, a, b, a)
            else
                try(where, f, a, b)
                try(where, f, a, b, a, b)
            end
        end
    end
end
local members = {'OnPointerClickRayTargetButton', 'FindIncludeInactive', 'DeepFindChild',
    'GetRectTransformWidth', 'GetRectTransformHeight', 'UiWorldToScreen', 'UiScreenToWorld',
    'UIScrenPointToLocalPointInRectangle', 'ChildIsVisibleForRectTransform', 'SetPosByRectTranform',
    'ValidateInput', 'PlayAnima', 'RePlayAnimation'}
for _, name in ipairs(members) do sweep('Export2Lua.' .. name, Export2Lua[name]) end
for _, name in ipairs({'GetResManager', 'GetNetManager', 'GetGameManager', 'GetTimerManager', 'GetLuaManager',
                       'AddComponent', 'GetComponent', 'OnCallLuaFunc', 'OnJsonCallFunc'}) do
    sweep('LuaHelper.' .. name, LuaHelper[name])
end
local handle = LuaHandle()
for _, name in ipairs({'AddEventListener', 'RemoveEventListener', 'RemoveAllEventsByObject',
                       'RemoveAllEventListener'}) do
    sweep('LuaHandle:' .. name, handle[name], handle)
    sweep('LuaHandle.' .. name, handle[name])
end
return calls .. ' ' .. table.concat(bad, ', ')
)";

TEST_F(HelpersSweep, HostileArgumentsGiveTextErrorsOnly) {
    const std::string result = run(kSweep);
    // The pattern has to match the whole result, so it ends at the space after the count: one
    // offender's name behind it, or an error text in place of the count, fails the test.
    EXPECT_THAT(result, ::testing::MatchesRegex("[0-9]+ ")) << result;
    frames(2);
}

}  // namespace
}  // namespace tarvix::script_api
