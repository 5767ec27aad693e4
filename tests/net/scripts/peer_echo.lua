-- Connects to the game peer named by GAME_PEER_PORT, sends one call and quits when its echo comes
-- back intact with fingerprints equal to the peer's (GAME_PEER_KEYS: "client server").
function main()
    local net = Engine.GameObject.Find("GameManager"):GetComponent("NetworkManager")
    local E = Export2Lua
    E.SetPackName("Out")
    E.SetUnPackName("In")
    E.AddPackProtocol(1, "Echo", "iIdSt{Ib}")
    E.AddUnPackProtocol(0, "Echo", "iIdSt{Ib}")
    local client, server = string.match(os.getenv("GAME_PEER_KEYS"), "(%d+) (%d+)")
    local keys = tostring(E.GetPackKey()) == client and tostring(E.GetUnpackKey()) == server
    Network = {}
    function Network.OnSocket(ev, conn)
        if ev == 104 then Out.Echo(net:GetConnId(), -7, 4000000000, 0.5, "hi", {{1, true}, {2, false}}) end
    end
    function In.Echo(conn, i, u, d, s, t)
        local intact = i == -7 and u == 4000000000 and d == 0.5 and s == "hi" and #t == 2 and t[2][1] == 2
            and t[2][2] == false and conn == net:GetConnId()
        print("echo from the game peer: intact " .. tostring(intact) .. ", keys " .. tostring(keys))
        Engine.Application.Quit()
    end
    net:Connect("127.0.0.1", tonumber(os.getenv("GAME_PEER_PORT")))
end
