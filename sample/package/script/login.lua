-- The sample's log-in: one remote call "Login" to the game server and its answer. The server's
-- address comes from the environment, so the demo can start a local server on any free port.
local login = {}

-- What the client sends, and what it receives: account, server id, device name.
local SIGNATURE = "sIs"
local ACCOUNT, SERVER_ID, DEVICE = "hero-0001", 7, "headless"
-- On the wall clock, since a stepped client clock runs far ahead of the network.
local ANSWER_TIMEOUT_S = 10
local CHECK_EVERY_MS = 100

-- Connects and logs in when a game server is named; false (nothing started) otherwise. `say` prints
-- a step, `done` ends the game once the answer came back or the log-in failed.
function login.Start(say, done)
    local port = tonumber(os.getenv("GAME_PEER_PORT") or "")
    if not port then return false end
    local host = os.getenv("GAME_PEER_HOST") or "127.0.0.1"
    local net = Engine.GameObject.Find("GameManager"):GetComponent("NetworkManager")
    Export2Lua.SetPackName("Out")
    Export2Lua.SetUnPackName("In")
    Export2Lua.AddPackProtocol(1, "Login", SIGNATURE)
    Export2Lua.AddUnPackProtocol(0, "Login", SIGNATURE)

    local finished = false
    local function finish(text)
        if finished then return end
        finished = true
        say(text)
        done()
    end
    Network = {}
    function Network.OnSocket(event, conn)
        if event == 104 then  -- the key arrived: the connection may carry calls now
            say("connected to the game server (connection " .. conn .. "); sending Login as " .. ACCOUNT)
            Out.Login(net:GetConnId(), ACCOUNT, SERVER_ID, DEVICE)
        elseif event == 102 or event == 103 then
            finish("the game server is unreachable or closed the connection (event " .. event .. "); quitting")
        end
    end
    function In.Login(conn, account, serverId, device)
        finish(string.format("login answer from the game server: account %s, server %d, device %s; quitting",
            account, serverId, device))
    end
    local deadline = os.time() + ANSWER_TIMEOUT_S
    LuaTimer.Add(CHECK_EVERY_MS, CHECK_EVERY_MS, function()
        if not finished and os.time() >= deadline then
            finish("no login answer within " .. ANSWER_TIMEOUT_S .. " s; quitting")
        end
        return not finished
    end)
    say("logging in to the game server at " .. host .. ":" .. port)
    net:Connect(host, port)
    return true
end

return login
