-- A hero screen built the way a view script builds one: a panel with a gradient, portrait images, a
-- masked list of rows, a rich text line, a WordArt title and a radar chart of the hero's stats.
-- `make demo` draws it with uishot into build/release/demo/ui-screen.png.
local V2 = Engine.Vector2
local Color = Engine.Color

local screen

-- A child of `parent` with a `size` rectangle whose centre sits at `centre` from the parent's centre.
local function place(parent, name, centre, size)
    local go = Engine.GameObject(name, Engine.RectTransform)
    go.transform:SetParent(parent, false)
    go.transform.sizeDelta = size
    go.transform.anchoredPosition = centre
    return go
end

local function image(parent, name, centre, size, color)
    local picture = place(parent, name, centre, size):AddComponent(Engine.UI.Image)
    picture.color = color
    picture.raycastTarget = false
    return picture
end

local function text(parent, name, centre, size, words, fontSize, color)
    local label = place(parent, name, centre, size):AddComponent(Engine.UI.Text)
    label.text = words
    label.fontSize = fontSize
    label.color = color
    return label
end

local function panel(root)
    local back = image(root, 'panel', V2(0, -14), V2(600, 300), Color(0.13, 0.16, 0.26, 1))
    back.gameObject:AddComponent('UIGradient'):SetNewColor(Engine.Color32(70, 50, 120, 255),
        Engine.Color32(20, 30, 60, 255))
    back.gameObject:AddComponent(Engine.UI.ShadowEffect).effectDistance = V2(6, -6)
    return back.transform
end

-- Three portraits, each a frame with a coloured face and a polygon badge.
local function portraits(parent)
    local colors = {Color(0.9, 0.35, 0.3, 1), Color(0.3, 0.7, 0.95, 1), Color(0.45, 0.85, 0.4, 1)}
    for i, color in ipairs(colors) do
        local frame = image(parent, 'portrait' .. i, V2(-250 + (i - 1) * 70, 72), V2(60, 60),
            Color(0.95, 0.8, 0.35, 1))
        image(frame.transform, 'face', V2(0, 0), V2(52, 52), color)
        local badge = place(frame.transform, 'badge', V2(20, -20), V2(22, 22)):AddComponent('UIPolygon')
        badge.color = Color(1, 1, 1, 1)
        badge:DrawPolygon(5)
    end
end

-- A list taller than its window: the mask shows the rows inside it only.
local function maskedList(parent)
    local window = image(parent, 'list', V2(-180, -40), V2(200, 150), Color(1, 1, 1, 1))
    window.gameObject:AddComponent(Engine.UI.Mask).showMaskGraphic = false
    local rows = {}
    for i = 1, 6 do
        local shade = (i % 2 == 0) and 0.32 or 0.22
        local row = image(window.transform, 'row' .. i, V2(20, 85 - (i - 1) * 40), V2(240, 36),
            Color(shade, shade + 0.05, shade + 0.2, 1))
        rows[#rows + 1] = text(row.transform, 'name', V2(-10, 0), V2(200, 30), 'Hero ' .. i .. '   Lv ' .. (i * 7),
            18, Color(0.95, 0.95, 1, 1))
    end
    return rows
end

local function radar(parent)
    image(parent, 'radar_back', V2(170, -30), V2(170, 170), Color(1, 1, 1, 0.08))
    local chart = place(parent, 'radar', V2(170, -30), V2(200, 200)):AddComponent('Vesk_RadarChart')
    chart.color = Color(1, 0.55, 0.2, 0.85)
    chart._pointCount = 6
    chart._distance = 0.8
    chart._handlerRadio = {0.95, 0.6, 0.8, 0.45, 0.9, 0.7}
    chart._pointColor = Color(1, 1, 1, 1)
    chart._pointSize = V2(8, 8)
    chart:InitPoint()
    chart:ReBuild()
    return chart
end

function main()
    screen = Engine.GameObject('UIRoot'):AddComponent(Engine.Canvas)
    local root = screen.transform
    image(root, 'background', V2(0, 0), V2(Engine.Screen.width, Engine.Screen.height), Color(0.05, 0.06, 0.1, 1))
    local body = panel(root)
    portraits(body)
    local rows = maskedList(body)
    radar(body)

    local title = text(root, 'title', V2(0, 150), V2(600, 50), 'HERO ROSTER', 36, Color(1, 1, 1, 1))
    local art = title.gameObject:AddComponent('WordArt')
    art.GradientTopColor = Engine.Color32(255, 240, 90, 255)
    art.GradientBottomColor = Engine.Color32(255, 90, 30, 255)
    art.outlineCount = 2
    art.textSpacing = 3

    local rich = place(body, 'news', V2(-40, 128), V2(500, 30)):AddComponent('LuaRichText')
    rich.fontSize = 18
    rich.lineHeght = 24
    rich.offCharX = 1
    rich.color = Color(1, 1, 1, 1)
    rich.text = '<b>New:</b> <color=#ffd040>Aria</color> joins, <color=#60c0ff>+20%</color> <i>attack</i>'

    -- The rich text's first frame gives it the built-in font; the plain texts take the same one.
    LuaTimer.Add(50, function()
        title.font = rich.font
        for _, row in ipairs(rows) do row.font = rich.font end
        print('ui screen: built, font ' .. tostring(rich.font ~= nil))
    end)
end
