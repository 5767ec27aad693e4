-- Finds the shell's managers and the per-frame hook, as a client script does after the boot.
function main()
    local gm = Engine.GameObject.Find("GameManager")
    local timers = gm:GetComponent("TimerManager")
    local events = gm:GetComponent("EventManager")
    local hook = Engine.GameObject.Find("UpdateObject"):GetComponent("UpdateComponent")
    local hooked = 0
    hook.OnLuaUpdateHandle = function(t, dt) hooked = hooked + 1 end
    events:AddEventListener("ready", function(sender, args)
        print("shell ready: " .. Language.TipsInit .. " " .. Util.md5("abc") .. " hooked " .. tostring(hooked > 0))
        Engine.Application.Quit()
    end)
    local calls = 0
    timers:AddLuaUpdateEvent(1, function()
        calls = calls + 1
        if calls == 3 then events:FireEvent("ready", nil, nil) end
    end, 3)
end
