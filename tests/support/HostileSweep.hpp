// The hostile-argument sweep: every function reachable from the registered type tables (static and
// instance members, property getters and setters, the base-object functions, metamethods) and the
// bridge's globals (and the plain tables named in the global SWEEP_PLAIN_TABLES), called with
// hostile arguments. Run as a snippet in a main state, it answers
// "{classes} classes, {calls} calls" and then one line per call whose error was not a text.
#pragma once

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <iostream>
#include <string>

namespace tarvix::testing {

// Calls run under `pcall`, and an error with a text message is an accepted answer; just an error
// value of another type is reported. The 34 stored values give a function 1 + 2 * 34 = 69 calls,
// or 1 + 5 * 34 = 171 when a live object can be passed as self. `SWEEP_SELF` lets one hostile
// callback destroy that object in the middle of a call, and the collector step after each call
// helps bring stale references to light. `seen` stops a table from being swept twice for one
// class. The state needs the bridge's globals and the `LuaSvrProxy` object before the snippet
// runs.
inline constexpr const char* kHostileSweep = R"(
local registry = debug.getregistry()
local hostile = {}
local function add(v) hostile[#hostile + 1] = v end
add(nil) add(false) add(true) add(0) add(-1) add(0.5)
add(2147483647) add(2147483648) add(-2147483648) add(-2147483649)
add(2^53) add(2^63) add(-2^63) add(0/0) add(1/0) add(-1/0)
add('') add('text') add('a\0b') add(string.rep('x', 1048576)) add('System.Int32') add('Engine.GameObject')
add({}) add({1, 2, 3}) add({'+=', function() end}) add({'-=', function() end})
add(newproxy(false)) add(newproxy(true)) add(coroutine.create(function() end))
add(function() error('hostile callback') end)
add(function() return 'not a number' end)
add(function(...) local s = rawget(_G, 'SWEEP_SELF')
    if s ~= nil then pcall(Engine.Object.DestroyImmediate, s) pcall(function() s:Clear() end) end
    return 0 end)
local destroyed = Engine.GameObject('destroyed') Engine.Object.DestroyImmediate(destroyed) add(destroyed)
add(ListInt()) add(Engine.GameObject('live'))
local nHostile = 0 for k in pairs(hostile) do if k > nHostile then nHostile = k end end

local calls, bad = 0, {}
local function try(where, f, ...)
    calls = calls + 1
    local ok, e = pcall(f, ...)
    if not ok and type(e) ~= 'string' then bad[#bad + 1] = where .. ': error of type ' .. type(e) end
    collectgarbage('step', 0)
end

local function sweepFunction(where, f, self)
    try(where .. '()', f)
    for i = 1, nHostile do
        local v = hostile[i]
        try(where .. '(h' .. i .. ')', f, v)
        try(where .. '(h' .. i .. ', h' .. i .. ', h' .. i .. ')', f, v, v, v)
        if self ~= nil then
            rawset(_G, 'SWEEP_SELF', self)
            try(where .. '(self, h' .. i .. ')', f, self, v)
            try(where .. '(self, h' .. i .. ', h' .. i .. ')', f, self, v, v)
            try(where .. '(self, 1, h' .. i .. ')', f, self, 1, v)
            rawset(_G, 'SWEEP_SELF', nil)
        end
    end
end

local function sweepTable(where, t, self, seen)
    if type(t) ~= 'table' or seen[t] then return end
    seen[t] = true
    local names = {}
    for k in pairs(t) do if type(k) == 'string' then names[#names + 1] = k end end
    table.sort(names)
    for _, k in ipairs(names) do
        local v = rawget(t, k)
        if k == '__parent' then
            sweepTable(where .. '.__parent', v, self, seen)
        elseif type(v) == 'function' then
            sweepFunction(where .. '.' .. k, v, self)
        elseif type(v) == 'table' and k ~= '__index' and k ~= '__newindex' and rawget(v, '__fullname') == nil then
            for slot = 1, 2 do
                if type(v[slot]) == 'function' then sweepFunction(where .. '.' .. k .. '[' .. slot .. ']', v[slot], self) end
            end
        end
    end
end

local function instanceOf(class)
    local ok, object = pcall(class)
    if ok and object ~= nil then return object end
    local holder = Engine.GameObject('sweep holder')
    ok, object = pcall(function() return holder:AddComponent(class) end)
    if ok then return object end
end

local classes, visited = {}, {}
local function collect(prefix, t)
    if visited[t] then return end
    visited[t] = true
    for k, v in pairs(t) do
        if type(k) == 'string' and type(v) == 'table' and k:sub(1, 2) ~= '__' and v ~= _G then
            local name = prefix == '' and k or prefix .. '.' .. k
            if rawget(v, '__fullname') ~= nil then classes[#classes + 1] = {name = name, class = v} end
            collect(name, v)
        end
    end
end
collect('', _G)
table.sort(classes, function(a, b) return a.name < b.name end)

for _, entry in ipairs(classes) do
    local class = entry.class
    local self = instanceOf(class)
    local seen = {}
    sweepTable(entry.name .. ' static', getmetatable(class), nil, seen)
    local instance = registry[rawget(class, '__fullname')]
    sweepTable(entry.name, instance, self, seen)
    if self ~= nil then pcall(Engine.Object.DestroyImmediate, self) end
end
-- Metatables of values without a class table: arrays and objects reached through the reflection
-- fallback, each with a live value of its kind; every other table in the registry without one.
local reflected = Engine.GameObject.Find('LuaSvrProxy'):GetComponent('TarvixSvrComponent')
local selves = {TarvixArray = Tarvix.MakeArray('System.Object', {1, 'x', ListInt()}),
                TarvixVarObject = ListInt():AsReadOnly()}
local others = {}
for k, v in pairs(registry) do if type(k) == 'string' and type(v) == 'table' then others[#others + 1] = k end end
table.sort(others)
local seen = {}
for _, entry in ipairs(classes) do seen[getmetatable(entry.class)] = true seen[registry[rawget(entry.class, '__fullname')]] = true end
for _, k in ipairs(others) do
    if k:sub(1, 1) ~= '_' and k ~= 'FILE*' then sweepTable('registry ' .. k, registry[k], selves[k], seen) end
end
sweepTable('reflected proxy', getmetatable(reflected), reflected, {})
-- The bridge's own globals.
for _, name in ipairs({'print', 'printerror', 'warn', 'import', 'dofile', 'loadfile'}) do
    sweepFunction(name, _G[name])
end
sweepFunction('package loader', package.loaders[2])
sweepTable('uCoroutine', uCoroutine, nil, {})
sweepFunction('Tarvix.Class', Tarvix.Class)
-- Plain function tables a layer adds, named by the caller in SWEEP_PLAIN_TABLES.
for _, name in ipairs(rawget(_G, 'SWEEP_PLAIN_TABLES') or {}) do sweepTable(name, _G[name], nil, {}) end
return #classes .. ' classes, ' .. calls .. ' calls\n' .. table.concat(bad, '\n')
)";

// Fails on a report that is not a clean sweep; prints its count line.
inline void expectCleanSweep(const std::string& report) {
    // The snippet puts a newline after the count line even when nothing went wrong, so a finished
    // sweep has one. A report without a newline is some other text, and `find` then answers
    // `npos`.
    const size_t lineEnd = report.find('\n');
    // With `lineEnd` at `npos`, `substr` takes the whole report, so a text that is not a sweep
    // result goes to the pattern check below in full and fails there.
    const std::string firstLine = report.substr(0, lineEnd);
    // `MatchesRegex` must match the whole string, so text before or after the counts fails as
    // well. The failure message shows at most the first 4000 characters, because a sweep with many
    // bad calls can produce a very long report.
    EXPECT_THAT(firstLine, ::testing::MatchesRegex("[0-9]+ classes, [0-9]+ calls")) << report.substr(0, 4000);
    // What follows the count line is the list of bad calls and must be empty. For "3 classes, 900
    // calls" plus its newline, `lineEnd` is 20 and `substr(21)` starts right at the end, which is
    // allowed and gives an empty string. The `npos` case needs its own branch: `npos + 1` wraps to
    // 0 and would return the whole report as if it were bad calls.
    EXPECT_EQ(lineEnd == std::string::npos ? "" : report.substr(lineEnd + 1), "") << firstLine;
    // This prints after a failed expectation too. The counts are not compared with a fixed number,
    // so this line is where a drop in the number of swept classes or calls can be noticed.
    std::cout << "[ sweep    ] " << firstLine << "\n";
}

}  // namespace tarvix::testing
