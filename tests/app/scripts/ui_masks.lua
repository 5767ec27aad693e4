-- A view script's use of the UI toolkit's masks and mesh effects: a button half inside a mask takes a
-- click only inside it, and a shadowed image's mesh grows by its shadow; then quits.
function main()
    local events = Engine.GameObject('events'):AddComponent(Engine.EventSystems.EventSystem)
    events.useEngineInput = false
    local canvas = Engine.GameObject('canvas'):AddComponent(Engine.Canvas)
    local window = Engine.GameObject('window', Engine.RectTransform)
    window.transform:SetParent(canvas.transform, false)
    window.transform.sizeDelta = Engine.Vector2(100, 100)
    window:AddComponent(Engine.UI.Image).raycastTarget = false
    window:AddComponent(Engine.UI.Mask).showMaskGraphic = false
    local content = Engine.GameObject('content', Engine.RectTransform)
    content.transform:SetParent(window.transform, false)
    content.transform.sizeDelta = Engine.Vector2(400, 100)
    local image = content:AddComponent(Engine.UI.Image)
    content:AddComponent(Engine.UI.ShadowEffect).effectDistance = Engine.Vector2(2, -2)
    local clicks = 0
    content:AddComponent(Engine.UI.Button):AddClickListener(function() clicks = clicks + 1 end)
    local w, h = Engine.Screen.width / 2, Engine.Screen.height / 2
    local function tap(x)
        events:ProcessPointer(Engine.Vector2(x, h), true)
        events:ProcessPointer(Engine.Vector2(x, h), false)
    end
    tap(w)
    tap(w + 120)
    LuaTimer.Add(100, function()
        print("ui masks: clicks " .. clicks .. " depth " .. image.stencilDepth .. " stencil " ..
            tostring(image.materialForRendering:GetInstanceID() ~= image.material:GetInstanceID()))
        Engine.Application.Quit()
    end)
end
