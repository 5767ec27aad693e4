-- A view script's use of the event helpers: a click handler through LuaHandle, the managers through
-- LuaHelper and the facade's rectangle and input members; then quits.
function main()
    local events = Engine.GameObject('events'):AddComponent(Engine.EventSystems.EventSystem)
    events.useEngineInput = false
    local canvas = Engine.GameObject('canvas'):AddComponent(Engine.Canvas)
    local button = Engine.GameObject('button', Engine.RectTransform)
    button.transform:SetParent(canvas.transform, false)
    button.transform.sizeDelta = Engine.Vector2(240, 80)
    button:AddComponent(Engine.UI.Image)
    local seen = {}
    local handle = LuaHandle()
    handle:AddEventListener(button, 4, function(data, type) seen[#seen + 1] = type end)
    local at = Engine.Vector2(Engine.Screen.width / 2, Engine.Screen.height / 2)
    events:ProcessPointer(at, true)
    events:ProcessPointer(at, false)
    handle:RemoveEventListener(button, 3)
    events:ProcessPointer(at, true)
    events:ProcessPointer(at, false)
    print("event helpers: " .. table.concat(seen, ",") .. " width " .. Export2Lua.GetRectTransformWidth(button) ..
        " host " .. tostring(LuaHelper.GetLuaManager() ~= nil) .. " input " .. Export2Lua.ValidateInput("", 0, 0xD800))
    Export2Lua.ApplicationQuit()
end
