-- The voice messages from the client's script mode: the facade's settings and subscriptions, a
-- recording from the microphone that is cancelled, a voice queued without a download address, and
-- the manager's members through LogicManager.SpeechManager stepped every frame; then quits.
function main()
    local speech = LogicManager.SpeechManager
    Export2Lua.SetVoiceServerId("7")
    Export2Lua.SetVoiceRecognitionAPIId("client")
    local began, ended = 0, 0
    Export2Lua.RegisteVoiceRecordBegin(function() began = began + 1 end)
    Export2Lua.RegisteVoiceRecordEnd(function(id, length) ended = ended + 1 return false end)
    Export2Lua.RegisteVoiceStateChanged(function(id, state) end)
    Export2Lua.RegisteVoiceRecognitonEnd(function(text, id) end)
    local started = Export2Lua.LaunchRecord(1)
    local again = speech:LaunchRecord(1)
    Export2Lua.StopRecord(true)
    local voice = "0f8fad5b-d9cb-469f-a165-70867728950e"
    local refused = not pcall(Export2Lua.QueueVoicePlay, voice)
    local frames = 0
    LuaTimer.Add(0, 20, function()
        speech:Update()
        frames = frames + 1
        if frames < 10 then return true end
        print(string.format("voice messages: started %d again %s began %d ended %d refused %s state %d server %s id %s",
            started, tostring(again), began, ended, tostring(refused), speech:GetVoiceState(voice),
            speech.ServerID, speech.VoiceRecognitionAPIId))
        Export2Lua.ApplicationQuit()
        return false
    end)
end
