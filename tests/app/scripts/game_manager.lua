-- Reaches the boot manager's script class: its static members, and the facade's forwarders, which
-- reach the boot manager that script mode makes (without running its boot).
function main()
    local found, bundle, name = GameManager.GetAssetInfo("ui,icon,")
    local partial = GameManager.GetAssetInfo("ui,icon")
    local url = GameManager.GetVersionUrl()
    local signed = url:find("/res/version.php?spid=", 1, true) ~= nil and url:find("&sign=%x+&time=%d+&random=%d+$") ~= nil
    Export2Lua.SetViewProcess(0.5)
    Export2Lua.GetLoginSelectServerBg(function(texture) print("not without a boot manager") end)
    print(string.format("GameManager: %s %s %s, %s, signed %s", tostring(found), bundle, name, tostring(partial),
        tostring(signed)))
    Engine.Application.Quit()
end
