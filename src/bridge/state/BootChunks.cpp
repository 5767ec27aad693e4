// BootChunks: the script text every state runs while it boots.
#include "bridge/state/BootChunks.hpp"

namespace tarvix::bridge::BootChunks {

// Supplies the Lua text that gives a state its call wrapper, member access, resume reporting,
// stack dump and JIT limits. Three chunks return functions for the caller to keep; the resume and
// JIT chunks work by side effect. In the wrapper, f returning true, 5, 6 yields 5, 6, while nil,
// "bad" raises "bad".
const char* const checkClosure = R"lua(
local assert, select = assert, select
return function(f)
    return function(...)
        return select(2, assert(f(...)))
    end
end
)lua";

// A property entry is a table with the getter at 1 and the setter at 2, while a method is a plain
// function. Reading a missing member gives nil and writing one drops the value, but assigning a
// method raises an error. The "__parent" chain must end in nil, as the walk has no depth limit.
const char* const members = R"lua(
local getmetatable, rawget, type, tostring, error = getmetatable, rawget, type, tostring, error
-- The first method or property entry for the key on the metatable chain (following raw "__parent"),
-- passing over other raw entries. Nil, after a notice, when none is found.
-- The walk is a tail call, not a loop: a loop here becomes a trace of its own that keeps the JIT from
-- compiling any code that reads or writes a member.
local function find(meta, key)
    if meta == nil then
        print("can't find member " .. tostring(key))
        return nil
    end
    local entry = rawget(meta, key)
    if entry ~= nil then
        local kind = type(entry)
        if kind == "function" or kind == "table" then return entry end
    end
    return find(rawget(meta, "__parent"), key)
end
local function write(self, key, value)
    local entry = find(getmetatable(self), key)
    if entry == nil then return end
    if type(entry) ~= "table" then
        error("method " .. tostring(key) .. " can't be assigned", 2)
    end
    local setter = rawget(entry, 2)
    if setter == nil then
        error("property " .. tostring(key) .. " is read only", 2)
    end
    setter(self, value)
end
local function read(self, key)
    local entry = find(getmetatable(self), key)
    if type(entry) ~= "table" then return entry end
    local getter = rawget(entry, 1)
    if getter == nil then
        error("property " .. tostring(key) .. " is write only", 2)
    end
    return getter(self)
end
return write, read
)lua";

// Passing the results through report's varargs keeps their number and any nils intact. A failed
// coroutine's stack is not unwound, so the traceback can still show where it stopped. Running this
// chunk twice in one state would wrap the wrapper and log each failure twice.
const char* const resume = R"lua(
local resume, traceback = coroutine.resume, debug.traceback
local function report(co, ok, ...)
    if not ok then
        printerror(traceback(co, (...)))
    end
    return ok, ...
end
coroutine.resume = function(co, ...)
    return report(co, resume(co, ...))
end
)lua";

// Level 3 skips the dump function and its direct caller, and is printed as "stack1". Inside vars
// the same frame lies one deeper, so level 3 is read at depth 4. getinfo is tested first because
// getlocal raises an error for a level beyond the stack. The pcall keeps a failing "__tostring"
// from ending the dump.
const char* const stackDump = R"lua(
local getinfo, getlocal, getupvalue = debug.getinfo, debug.getlocal, debug.getupvalue
local pcall, tostring, sub, concat = pcall, tostring, string.sub, table.concat
local function text(value)
    local ok, result = pcall(tostring, value)
    return ok and result or "?"
end
return function()
    local lines = {}
    local function line(name, value)
        lines[#lines + 1] = "    " .. name .. "=" .. text(value) .. "\n"
    end
    -- `level` counts from the dump function, one frame below this one.
    vars = function(level)
        local depth = level + 1
        local i = 1
        while true do
            local name, value = getlocal(depth, i)
            if name == nil then break end
            if sub(name, 1, 1) ~= "(" then line(name, value) end
            i = i + 1
        end
        i = -1
        while true do
            local name, value = getlocal(depth, i)
            if name == nil then break end
            line("(*vararg)", value)
            i = i - 1
        end
        local info = getinfo(depth, "f")
        if info and info.func then
            i = 1
            while true do
                local name, value = getupvalue(info.func, i)
                if name == nil then break end
                line(name, value)
                i = i + 1
            end
        end
    end
    for level = 3, 100 do
        local info = getinfo(level, "S")
        if info == nil then break end
        lines[#lines + 1] = "- stack" .. (level - 2) .. "\n"
        vars(level)
        if info.what == "main" then break end
    end
    return concat(lines)
end
)lua";

// With the JIT on, the empty loop runs often enough to get compiled, so machine code is first
// allocated during boot, under the limits just set.
const char* const jitOptions = R"lua(
if jit then
    require("jit.opt").start("sizemcode=256", "maxmcode=256")
    for i = 1, 1000 do end
end
)lua";

}  // namespace tarvix::bridge::BootChunks
