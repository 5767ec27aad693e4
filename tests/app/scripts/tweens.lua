-- A view script's number tweens through TweenUtil and the facade's tween members; then quits.
function main()
    local seen, ends = {}, {}
    local counter = TweenUtil.ToByInt(0, 10, 0.5, function(v) seen[#seen + 1] = v end,
        function(v) ends[#ends + 1] = v end)
    local fade = TweenUtil.ToByFloat(1, 0, 0.2, nil, nil)
    Export2Lua.SetTweenEase(fade, Tweening.Ease.OutQuad)
    TweenUtil.OnComplete(fade, function()
        Export2Lua.KillTween(counter, true)
        print("tweens: " .. seen[#seen] .. " " .. #ends .. " " .. ends[1] .. " active " ..
            tostring(TweenUtil.IsActive(counter)))
        Export2Lua.ApplicationQuit()
    end)
end
