// VoiceMembers: the script facade's members that drive the voice manager and subscribe to its events.
#pragma once

#include <cstdint>
#include <string>

#include "bridge/handles/LuaFunction.hpp"
#include "script_api/export/Export2Lua.hpp"

namespace tarvix::voice {

// Each forwards to LogicManager.SpeechManager (made on first use). Each Registe... call appends one
// more handler that keeps its script function for the life of the process. Main thread only.
class VoiceMembers {
public:
    using Function = core::Ref<bridge::LuaFunction>;

    VoiceMembers() = delete;

    // 1 when the recording started, 0 when there is no recorder or one runs.
    static int32_t LaunchRecord(int32_t maxSeconds);
    static void StopRecord(bool cancel);
    static void QueueVoicePlay(const std::string& voiceId);
    static void DequeueVoicePlay(const std::string& voiceId);
    // No arguments.
    static void RegisteVoiceRecordBegin(Function luaFunction);
    // (voice id, seconds); the function's first result answers: anything but true drops the recording.
    static void RegisteVoiceRecordEnd(Function luaFunction);
    // (voice id, state number).
    static void RegisteVoiceStateChanged(Function luaFunction);
    // (text, voice id).
    static void RegisteVoiceRecognitonEnd(Function luaFunction);
    static void SetVoiceUploadURL(const std::string& url);
    static void SetVoiceDownloadURL(const std::string& url);
    static void SetVoiceServerId(const std::string& serverId);
    static void SetVoiceRecognitionAPIId(const std::string& APIId);
    static void SetVoiceRecognitionAPIKey(const std::string& APIKey);
    static void SetVoiceRecognitionSecretKey(const std::string& APISecretKey);

    static void addMembers(script_api::Export2LuaBinder& cls);
};

}  // namespace tarvix::voice
