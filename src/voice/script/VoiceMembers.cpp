// VoiceMembers: the forwards and the adapters from the manager's events to script functions.
#include "voice/script/VoiceMembers.hpp"

#include "platform/core/Array.hpp"
#include "platform/core/Exception.hpp"
#include "shell/anchors/LogicManager.hpp"
#include "voice/manager/WWWSpeechManager.hpp"

namespace tarvix::voice {

namespace {

// Looks the manager up anew for each call, so nothing here holds on to it. A null SpeechManager
// and one of another type both make the cast give null and end in the same exception, so the
// forwards can use the reference unchecked.
WWWSpeechManager& manager() {
    auto* made = dynamic_cast<WWWSpeechManager*>(shell::LogicManager::SpeechManager());
    if (!made) throw core::Exception(core::ExceptionKind::NullReference, "there is no voice-message manager");
    return *made;
}

// Wraps the adapter in a new delegate and combines it into the event, so handlers already there
// stay. Registering the same script function twice therefore calls it twice.
template <class Signature, class Adapter>
void subscribe(core::Delegate<Signature>& event, Adapter adapter) {
    event.Combine(*core::Delegate<Signature>::FromFunction(std::move(adapter)));
}

// The first result of a call: the value, or the first of several.
core::Var firstResult(const core::Var& results) {
    // Several results arrive as an array, so true followed by 5 gives true. An empty array gives
    // an empty Var instead of reading index 0.
    if (auto* several = dynamic_cast<core::ArrayBase*>(results.AsObject()))
        return several->Length() > 0 ? several->GetValue(0) : core::Var();
    return results;
}

}  // namespace

int32_t VoiceMembers::LaunchRecord(int32_t maxSeconds) { return manager().LaunchRecord(maxSeconds) ? 1 : 0; }

void VoiceMembers::StopRecord(bool cancel) { manager().StopRecord(cancel); }

void VoiceMembers::QueueVoicePlay(const std::string& voiceId) { manager().QueueVoicePlay(voiceId); }

void VoiceMembers::DequeueVoicePlay(const std::string& voiceId) { manager().DequeueVoicePlay(voiceId); }

void VoiceMembers::RegisteVoiceRecordBegin(Function luaFunction) {
    // The adapter captures the function by value and so shares its ownership. A null function is
    // still subscribed, and its handler then does nothing.
    subscribe(manager().VoiceRecordBegin, [luaFunction] {
        if (luaFunction) luaFunction->call();
    });
}

void VoiceMembers::RegisteVoiceRecordEnd(Function luaFunction) {
    // Unlike the other adapters, this one returns an answer to the manager. A null function
    // answers false, the same as a script that refuses the recording.
    subscribe(manager().VoiceRecordEnd, [luaFunction](std::string voiceId, float seconds) {
        if (!luaFunction) return false;
        const core::Var args[] = {core::Var(std::move(voiceId)), core::Var(seconds)};
        const core::Var answer = firstResult(luaFunction->call(args));
        // The type is tested first, so Get runs only on a bool. No result, or a result of another
        // type, counts as false rather than failing.
        return answer.Is<bool>() && answer.Get<bool>();
    });
}

void VoiceMembers::RegisteVoiceStateChanged(Function luaFunction) {
    subscribe(manager().VoiceStateChanged, [luaFunction](std::string voiceId, int32_t state) {
        const core::Var args[] = {core::Var(std::move(voiceId)), core::Var(state)};
        if (luaFunction) luaFunction->call(args);
    });
}

void VoiceMembers::RegisteVoiceRecognitonEnd(Function luaFunction) {
    // The text comes first and the voice id second, the reverse of the record-end handler, where
    // the voice id leads. Scripts rely on this order.
    subscribe(manager().VoiceVoiceRecogniton, [luaFunction](std::string content, std::string voiceId) {
        const core::Var args[] = {core::Var(std::move(content)), core::Var(std::move(voiceId))};
        if (luaFunction) luaFunction->call(args);
    });
}

void VoiceMembers::SetVoiceUploadURL(const std::string& url) { manager().SetVoiceUploadURL(url); }
void VoiceMembers::SetVoiceDownloadURL(const std::string& url) { manager().SetVoiceDownloadURL(url); }
void VoiceMembers::SetVoiceServerId(const std::string& serverId) { manager().SetServerID(serverId); }
void VoiceMembers::SetVoiceRecognitionAPIId(const std::string& APIId) {
    manager().SetVoiceRecognitionAPIId(APIId);
}
// SpeechRecognition::getStrAccessToken posts the manager's API key as client_id, so it has to be
// set before a token is requested.
void VoiceMembers::SetVoiceRecognitionAPIKey(const std::string& APIKey) {
    manager().SetVoiceRecognitionAPIKey(APIKey);
}
// The script-facing name lacks the "API" of the manager's setter. The manager's secret key is
// posted as client_secret beside the key.
void VoiceMembers::SetVoiceRecognitionSecretKey(const std::string& APISecretKey) {
    manager().SetVoiceRecognitionAPISecretKey(APISecretKey);
}

void VoiceMembers::addMembers(script_api::Export2LuaBinder& cls) {
    // The quoted strings are the names scripts call, spelling included. A C++ function can be
    // renamed freely as long as its string stays the same.
    cls.staticMethod<"LaunchRecord", &LaunchRecord>()
        .staticMethod<"StopRecord", &StopRecord>()
        .staticMethod<"QueueVoicePlay", &QueueVoicePlay>()
        .staticMethod<"DequeueVoicePlay", &DequeueVoicePlay>()
        .staticMethod<"RegisteVoiceRecordBegin", &RegisteVoiceRecordBegin>()
        .staticMethod<"RegisteVoiceRecordEnd", &RegisteVoiceRecordEnd>()
        .staticMethod<"RegisteVoiceStateChanged", &RegisteVoiceStateChanged>()
        .staticMethod<"RegisteVoiceRecognitonEnd", &RegisteVoiceRecognitonEnd>()
        .staticMethod<"SetVoiceUploadURL", &SetVoiceUploadURL>()
        .staticMethod<"SetVoiceDownloadURL", &SetVoiceDownloadURL>()
        .staticMethod<"SetVoiceServerId", &SetVoiceServerId>()
        .staticMethod<"SetVoiceRecognitionAPIId", &SetVoiceRecognitionAPIId>()
        .staticMethod<"SetVoiceRecognitionAPIKey", &SetVoiceRecognitionAPIKey>()
        .staticMethod<"SetVoiceRecognitionSecretKey", &SetVoiceRecognitionSecretKey>();
}

}  // namespace tarvix::voice
