-- Sees what a client script sees after the boot: the script host on "GameManager", the global
-- function table and the script facade; then quits.
function main()
    local host = Engine.GameObject.Find("GameManager"):GetComponent("LuaManager")
    local packed, length = GlobalExport.Compress("script mode")
    print("script host " .. tostring(host ~= nil) .. ", " .. GlobalExport.UnCompress(packed, length) ..
        ", " .. Export2Lua.AndOperation(6, 3))
    Export2Lua.ApplicationQuit()
end
