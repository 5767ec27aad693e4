-- Run with --data on a root that holds the sample's packaged tables: the table functions read them,
-- and every manager of the client is there, the boot manager among them.
function main()
    local levels = GlobalExport.LoadCSV("configs/oskim_level/level_global.csv", "Name")
    local managers = {}
    for _, get in ipairs({"GetResManager", "GetNetManager", "GetGameManager", "GetTimerManager", "GetLuaManager"}) do
        managers[#managers + 1] = tostring(LuaHelper[get]() ~= nil)
    end
    print("packaged table: " .. tostring(levels and levels.MaxHeroLevel.IntegerValue) .. ", managers " ..
        table.concat(managers, ","))
    Engine.Application.Quit()
end
