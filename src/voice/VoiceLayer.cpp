/*
 * Connects the voice-message manager to the parts of the program that create it, drive it and
 * script it. Register describes the manager's methods and properties in its type's member table,
 * then hands LogicManager a factory, the entry component two speech-service routines and the
 * script facade its voice members. The factory builds the manager together with the audio source
 * it plays through. The routines look the manager up each time they run, so they can be registered
 * before it exists.
 */
#include "voice/VoiceLayer.hpp"

#include "bridge/binding/detail/BindReflect.hpp"
#include "platform/core/Exception.hpp"
#include "script_api/export/Export2Lua.hpp"
#include "shell/anchors/LogicManager.hpp"
#include "shell/entry/Main.hpp"
#include "voice/manager/WWWSpeechManager.hpp"
#include "voice/script/VoiceMembers.hpp"
#include "voice/speech/SpeechRecognition.hpp"

namespace tarvix::voice {

namespace {

using Manager = WWWSpeechManager;
// Fixes the class and the instance call mode, so a member pointer is all that the helpers below
// need to get a descriptor and an invoker.
template <auto F>
using Reflected = bridge::detail::Reflect<Manager, F, bridge::detail::CallMode::Instance>;

template <auto F>
void method(core::MemberTable& members, const char* name) {
    members.Add(Reflected<F>::info(name));
}

// Describes a getter and an optional setter as one property. Both are template arguments, so the
// two lambdas capture nothing and reach the manager only through the `self` they are given.
template <auto Getter, auto Setter = nullptr>
void property(core::MemberTable& members, const char* name) {
    core::MemberInfo member{.name = name, .kind = core::MemberKind::Property};
    // The property's type comes from what the getter returns; the setter's parameter has to agree
    // with it.
    member.type = bridge::detail::resultType<typename Reflected<Getter>::Result>();
    member.get = [](core::Object* self) { return Reflected<Getter>::invoke(self, {}); };
    // Without a setter `member.set` keeps its empty default and the property has no way to be
    // written.
    if constexpr (!std::is_null_pointer_v<decltype(Setter)>)
        member.set = [](core::Object* self, const core::Var& value) {
            // The invoker takes an argument list, so the single value is wrapped in an array of
            // one.
            core::Var args[1] = {value};
            Reflected<Setter>::invoke(self, args);
        };
    members.Add(std::move(member));
}

// The manager's public members as scripts reach them through the generic object view.
void declareManagerMembers() {
    // StaticType gives a const reference, while filling in the members needs a mutable type; the
    // cast serves this one start-up edit.
    core::Type& type = const_cast<core::Type&>(Manager::StaticType());
    // A type that already has a member table is left alone, so a second Register does not add
    // every member twice.
    if (type.Members()) return;
    core::MemberTable& members = type.EditMembers();
    method<&Manager::LaunchRecord>(members, "LaunchRecord");
    method<&Manager::StopRecord>(members, "StopRecord");
    method<&Manager::QueueVoicePlay>(members, "QueueVoicePlay");
    method<&Manager::DequeueVoicePlay>(members, "DequeueVoicePlay");
    method<&Manager::GetVoiceState>(members, "GetVoiceState");
    method<&Manager::Update>(members, "Update");
    method<&Manager::Dispose>(members, "Dispose");
    property<&Manager::ServerID, &Manager::SetServerID>(members, "ServerID");
    property<&Manager::VoiceUploadURL, &Manager::SetVoiceUploadURL>(members, "VoiceUploadURL");
    property<&Manager::VoiceDownloadURL, &Manager::SetVoiceDownloadURL>(members, "VoiceDownloadURL");
    property<&Manager::VoiceRecognitionAPIId, &Manager::SetVoiceRecognitionAPIId>(members,
                                                                                  "VoiceRecognitionAPIId");
    property<&Manager::VoiceRecognitionAPIKey, &Manager::SetVoiceRecognitionAPIKey>(members,
                                                                                    "VoiceRecognitionAPIKey");
    property<&Manager::VoiceRecognitionAPISecretKey, &Manager::SetVoiceRecognitionAPISecretKey>(
        members, "VoiceRecognitionAPISecretKey");
    property<&Manager::AudioSource, &Manager::SetAudioSource>(members, "AudioSource");
    // The same credentials under the names the shell's callers know them by.
    property<&Manager::VoiceRecognitionAPIId, &Manager::SetVoiceRecognitionAPIId>(members,
                                                                                  "VoiceRecognitonAPIId");
    property<&Manager::VoiceRecognitionAPIKey, &Manager::SetVoiceRecognitionAPIKey>(members,
                                                                                    "VoiceRecognitonAPIKey");
    property<&Manager::VoiceRecognitionAPISecretKey, &Manager::SetVoiceRecognitionAPISecretKey>(
        members, "VoiceRecognitonAPI_secret_key");
}

// The manager the entry component's routines serve; the failure is swallowed where they start.
core::Ref<Manager> speechManager() {
    // The cast gives null both when LogicManager holds no manager and when it holds one of another
    // class, so one test covers both cases.
    auto* manager = dynamic_cast<Manager*>(shell::LogicManager::SpeechManager());
    if (!manager)
        throw core::Exception(core::ExceptionKind::NullReference, "there is no voice-message manager");
    // The counted reference keeps the manager alive for as long as the routine that receives it
    // holds on to it.
    return core::Ref<Manager>(manager);
}

// Puts a new AudioSource on the given object and hands it to the manager before anyone can use it.
// The manager's checkPlayList does nothing while it has no source, so queued clips would never
// start without this step.
core::Ref<core::Object> makeManager(engine::GameObject& speech) {
    auto manager = core::MakeRef<Manager>();
    manager->SetAudioSource(speech.AddComponent<engine::AudioSource>());
    return manager;
}

}  // namespace

void Register() {
    declareManagerMembers();
    shell::LogicManager::SetSpeechFactory(&makeManager);
    shell::Main::SetVoiceRoutines(
        [](const std::string& voiceId, const std::vector<uint8_t>& voiceData) {
            // speechManager() is evaluated when the routine is started, not at registration, so
            // each start uses the manager of that moment and throws if there is none.
            return SpeechRecognition::getStrAccessToken(speechManager(), voiceId, voiceData);
        },
        [](const std::string& token, const std::string& voiceId, const std::vector<uint8_t>& voiceData) {
            return SpeechRecognition::getStrFromVoiceRecogniton(speechManager(), token, voiceId, voiceData);
        });
    script_api::Export2Lua::addMembers(&VoiceMembers::addMembers);
}

void ResetForTests() {}

}  // namespace tarvix::voice
