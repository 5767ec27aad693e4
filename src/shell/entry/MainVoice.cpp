// Main: the forwarders of the voice manager's speech-service routines.
#include "shell/entry/Main.hpp"
#include "shell/settings/SystemDefine.hpp"

namespace tarvix::shell {

namespace {
// Keeps the two routine factories that SetVoiceRoutines receives and starts what they make on the
// entry component. Each forwarder does nothing while its factory is empty or bPingIOS is set.
struct VoiceRoutines {
    Main::VoiceTokenRoutine token;
    Main::VoiceRecognitionRoutine recognition;
};

VoiceRoutines& voiceRoutines() {
    static VoiceRoutines routines;
    return routines;
}
}  // namespace

void Main::SetVoiceRoutines(VoiceTokenRoutine token, VoiceRecognitionRoutine recognition) {
    // Replaces both factories together; passing an empty function turns its forwarder off.
    voiceRoutines() = {std::move(token), std::move(recognition)};
}

void Main::PostGetVoiceRecognitonToken(const std::string& voiceId, const std::vector<uint8_t>& voiceData) {
    const VoiceTokenRoutine& make = voiceRoutines().token;
    if (SystemDefine::bPingIOS || !make) return;
    // The closure captures the arguments by reference, so StartSwallowing has to call it before
    // this method returns.
    StartSwallowing([&] { return make(voiceId, voiceData); });
}

void Main::PostGetVoiceRecogniton(const std::string& para_API_access_token, const std::string& voiceId,
                                  const std::vector<uint8_t>& voiceData) {
    const VoiceRecognitionRoutine& make = voiceRoutines().recognition;
    if (SystemDefine::bPingIOS || !make) return;
    StartSwallowing([&] { return make(para_API_access_token, voiceId, voiceData); });
}

}  // namespace tarvix::shell
