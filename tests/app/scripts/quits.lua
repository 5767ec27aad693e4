-- Needs its module from the folder, then quits the application from a timer.
local greeting = require "lib/greeting"

function main()
    print(greeting)
    LuaTimer.Add(100, function() Engine.Application.Quit() end)
end
