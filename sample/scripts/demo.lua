-- The bridge at work: an engine object made and found from the script, a timer, a script thread
-- waiting on seconds, vector math and a byte array round trip. Run by `make demo`.
local report = require "demo/report"

local V3 = Engine.Vector3

local function makeHero()
    local hero = Engine.GameObject("Hero")
    hero.transform.position = V3(1, 2, 2)
    local found = Engine.GameObject.Find("Hero")
    report("made and found " .. found.name .. " at " .. tostring(found.transform.position) ..
        ", the same object: " .. tostring(found == hero))
    return hero
end

local function vectorMath()
    local a, b = V3(3, 0, 4), V3(0, 1, 0)
    report("vectors: |a| = " .. a.magnitude .. ", a + b = " .. tostring(a + b) ..
        ", normalized a = " .. tostring(a.normalized) .. ", cross = " .. tostring(V3.Cross(a, b)))
end

local function byteArrayRoundTrip()
    local out = Tarvix.ByteArray()
    out:WriteVarInt(300)
    out:WriteString("abc")
    out:WriteInt48(-2)
    local written = out.Position
    local back = Tarvix.ByteArray(out:GetData())
    report("byte array: " .. written .. " bytes written, read back " .. back:ReadVarInt() .. ", " ..
        back:ReadString() .. ", " .. back:ReadInt48())
end

function main()
    report("started at frame " .. Engine.Time.frameCount)
    local hero = makeHero()
    vectorMath()
    byteArrayRoundTrip()

    local ticks = 0
    LuaTimer.Add(0, 250, function()
        ticks = ticks + 1
        report("timer tick " .. ticks .. " at " .. string.format("%.2f", Engine.Time.time) .. " s")
        return ticks < 3
    end)

    uCoroutine.create(function()
        report("thread waits one second")
        Engine.Yield(Engine.WaitForSeconds(1))
        report("thread resumed at " .. string.format("%.2f", Engine.Time.time) .. " s; moving the hero")
        hero.transform.position = hero.transform.position + V3(0, 0, 1)
        report("hero now at " .. tostring(hero.transform.position) .. "; quitting")
        Engine.Application.Quit()
    end)
end
