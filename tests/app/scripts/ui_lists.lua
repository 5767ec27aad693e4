-- A view script's list box in script mode: a grid over 300 elements in a scroll view, its cells
-- reported through the event handle, and a jump to the last element; then quits.
function main()
    local events = Engine.GameObject('events'):AddComponent(Engine.EventSystems.EventSystem)
    events.useEngineInput = false
    Engine.GameObject('UICamera'):AddComponent(Engine.Camera)
    local canvas = Engine.GameObject('canvas'):AddComponent(Engine.Canvas)
    local view = Engine.GameObject('view', Engine.RectTransform)
    view.transform:SetParent(canvas.transform, false)
    view.transform.sizeDelta = Engine.Vector2(300, 400)
    local scroll = view:AddComponent(Engine.UI.ScrollRect)
    local content = Engine.GameObject('content', Engine.RectTransform)
    content.transform:SetParent(view.transform, false)
    content.transform.anchorMin = Engine.Vector2(0, 1)
    content.transform.anchorMax = Engine.Vector2(0, 1)
    content.transform.pivot = Engine.Vector2(0, 1)
    scroll.content = content.transform
    local created, refilled, done = 0, 0, 0
    local list = content:AddComponent(LuaListBox)
    list:SetEventHandle(function(code)
        if code == 999 then created = created + 1 elseif code == 9999 then refilled = refilled + 1
        elseif code == 5 then done = done + 1 end
    end)
    list:SetItemSize(100, 100)
    local data = ListData()
    for i = 1, 300 do data:Add({id = i}) end
    list:Data(data)
    LuaTimer.Add(100, function()
        list:SetShowIndex(299)
        print("ui lists: cells " .. created .. " refills " .. refilled .. " done " .. done .. " page " ..
            list.PageCount .. " at " .. content.transform.anchoredPosition.y)
        Engine.Application.Quit()
    end)
end
