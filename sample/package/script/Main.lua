-- The sample game's entry. The host runs this file on the boot worker, then calls Main on the main
-- thread and from then on Update and LateUpdate every frame, until the game quits by itself. When
-- the environment names a game server (GAME_PEER_HOST, GAME_PEER_PORT), Main logs in to it through
-- a remote call and quits once the answer came back; otherwise it quits after half a second.
local steps = require "demo_steps"
local login = require "login"

local frames = 0

function Main()
    steps.say("Main runs at frame " .. Engine.Time.frameCount)

    local hero = GlobalExport.JsonToLuaRec('{"hero":"Aria","level":12,"bag":{"gold":250}}')
    steps.say("GlobalExport.JsonToLuaRec: " .. hero.hero .. " level " .. hero.level .. " with " ..
        hero.bag.gold .. " gold")

    steps.say("Export2Lua.AndOperation(12, 10) = " .. Export2Lua.AndOperation(12, 10))

    local party = ListInt()
    party:Add(3)
    party:Add(8)
    steps.say("ListInt: " .. party.Count .. " heroes, the second is " .. party:getItem(1))

    local field = Engine.Rect(0, 0, 4, 3)
    steps.say("Engine.Rect: " .. field.width .. " x " .. field.height .. " field contains (1, 1): " ..
        tostring(field:Contains(Engine.Vector2(1, 1))))

    local key = "sample-key"
    local secret = Export2Lua.EncryptAes("the dragon sleeps", key)
    steps.say("AES: " .. secret .. " decrypts to '" .. Export2Lua.DecryptAes(secret, key) .. "'")

    local text = string.rep("idle heroes ", 40)
    local packed, length = GlobalExport.Compress(text)
    steps.say("compression: " .. length .. " bytes packed into " .. #packed .. ", round trip " ..
        tostring(GlobalExport.UnCompress(packed, length) == text))

    if login.Start(steps.say, function() Export2Lua.ApplicationQuit() end) then return end
    LuaTimer.Add(500, function()
        steps.say("LuaTimer fired after 0.5 s at frame " .. Engine.Time.frameCount .. "; quitting")
        Export2Lua.ApplicationQuit()
    end)
end

function Update(time, delta)
    frames = frames + 1
    if frames == 1 then
        steps.say(string.format("first Update: time %.3f s, frame time %.3f s", time, delta))
    end
end

function LateUpdate(time, delta)
    if frames == 1 then steps.say("first LateUpdate") end
end

function OnApplicationQuit()
    steps.say("OnApplicationQuit after " .. frames .. " frames")
end

function OnDestroy()
    steps.say("OnDestroy: goodbye")
end
