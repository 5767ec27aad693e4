-- uCoroutine: script threads that wait frame by frame through Engine.Yieldk.
local coroutine, error, type, select = coroutine, error, type, select

uCoroutine = uCoroutine or {}

function uCoroutine.create(f)
    local thread = coroutine.create(f)
    coroutine.resume(thread)
    return thread
end

-- The calling thread, or nil on the main thread (either form of coroutine.running).
local function callingThread()
    local thread = coroutine.running()
    if thread == nil or select(2, coroutine.running()) then return nil end
    return thread
end

function uCoroutine.yield(x)
    local thread = callingThread()
    if thread == nil then error('Can not yield in main thread', 2) end
    local function resumeCaller()
        coroutine.resume(thread)
    end
    if type(x) == 'thread' and coroutine.status(x) ~= 'dead' then
        repeat
            Engine.Yieldk(nil, resumeCaller)
            coroutine.yield()
        until coroutine.status(x) == 'dead'
    else
        Engine.Yieldk(x, resumeCaller)
        coroutine.yield()
    end
end

Engine.Yield = uCoroutine.yield
