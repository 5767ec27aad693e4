-- A view script's use of the effect components: WordArt's clamped counts and outline mesh, a polygon
-- drawn with five corners, a radar chart with its handles, and a particle mask reset through
-- Export2Lua; then quits.
function main()
    local canvas = Engine.GameObject('canvas'):AddComponent(Engine.Canvas)
    local function child(name)
        local go = Engine.GameObject(name, Engine.RectTransform)
        go.transform:SetParent(canvas.transform, false)
        go.transform.sizeDelta = Engine.Vector2(100, 60)
        return go
    end
    local label = child('label')
    label:AddComponent(Engine.UI.Text).text = 'ab'
    local art = label:AddComponent('WordArt')
    art.halfSampleCountX = 25
    local polygon = child('polygon'):AddComponent('UIPolygon')
    polygon:DrawPolygon(5)
    local chart = child('chart'):AddComponent('Vesk_RadarChart')
    chart._pointCount = 5
    chart:InitPoint()
    chart:ReBuild()
    local effect = child('effect')
    effect:AddComponent('UIParticle')
    Export2Lua.ResetMask(canvas.gameObject)
    LuaTimer.Add(100, function()
        print("ui effects: samples " .. art.halfSampleCountX .. " corners " .. polygon.VerticesDistances.Length ..
            " handles " .. chart.transform.childCount .. " reset " .. tostring(UIParticle ~= nil))
        Engine.Application.Quit()
    end)
end
