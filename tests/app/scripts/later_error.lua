-- A failure in a timer after start-up is reported, not fatal.
function main()
    LuaTimer.Add(0, function() error("a later failure") end)
end
