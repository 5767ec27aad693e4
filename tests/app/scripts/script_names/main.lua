-- Script names resolve as in the client's package: a dot is part of the file name, "/" names a
-- folder, and dofile and loadfile read the file beside this one.
local read = {
    dofile("beside.lua"),
    loadfile("beside.lua")(),
    require "dotted.name",
    require "sub/module",
}
local missing = pcall(require, "sub.module")

function main()
    print("script names: " .. table.concat(read, ",") .. ", sub.module " .. (missing and "found" or "missing"))
    Engine.Application.Quit()
end
