-- Run from a folder holding cwd.lua, with secret.lua beside this file a link to a file outside it.
local linked = pcall(require, "secret")
local fromCwd = pcall(require, "cwd")
local plain = require "plain"

function main()
    if not linked and not fromCwd and plain == 2 then print("outside refused, inside read") end
    Engine.Application.Quit()
end
