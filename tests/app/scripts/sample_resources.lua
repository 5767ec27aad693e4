-- The sample package's built-in resources that the boot builds its screens from: each template
-- instantiates with the children (and their components) that the loading view, the boot dialog and
-- the pre-roll look up by path, and the loading background is an image. Prints one verdict line.
local expected = {
    oLoadingPanel = {
        {"oImageBg", "RawImage"}, {"ImageBg/GameTips", "Text"}, {"oProgress", "Slider"},
        {"oProgress/oLoadingText", "Text"}, {"oResProgress", "Slider"},
        {"oResProgress/oResLoadingText", "Text"}, {"oLoadingTips", "Text"},
    },
    MsgBox = {
        {"Panel/Title", "Text"}, {"Panel/Context", "Text"}, {"Panel/OK", "Button"}, {"Panel/OK/Text", "Text"},
        {"Panel/Cancel", "Button"}, {"Panel/Cancel/Text", "Text"},
    },
    PreventTips = {{"Tips", "Image"}},
}

local missing = {}
for _, name in ipairs({"oLoadingPanel", "MsgBox", "PreventTips"}) do
    local template = Engine.Resources.Load(name)
    if not template then
        missing[#missing + 1] = name
    else
        local root = Engine.Object.Instantiate(template)
        for _, child in ipairs(expected[name]) do
            local found = root.transform:Find(child[1])
            if not found or not found.gameObject:GetComponent(child[2]) then
                missing[#missing + 1] = name .. "/" .. child[1] .. " (" .. child[2] .. ")"
            end
        end
    end
end
local background = Engine.Resources.Load("Texture/loadingBg")
if not background or background.width == 0 then missing[#missing + 1] = "Texture/loadingBg" end

if #missing == 0 then
    print("sample resources complete")
else
    print("sample resources lack: " .. table.concat(missing, ", "))
end
Engine.Application.Quit()
