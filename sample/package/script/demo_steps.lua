-- A second module of the sample, found in the package under the MD5 name of script/demo_steps.lua.
local steps = {}

local count = 0

function steps.say(text)
    count = count + 1
    print(string.format("[sample %02d] %s", count, text))
end

return steps
