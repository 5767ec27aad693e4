// SpeechRecognition: the speech-to-text client's two frame-stepped routines and its answer readers.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "platform/core/Enumerable.hpp"
#include "voice/manager/WWWSpeechManager.hpp"

namespace tarvix::voice {

// Both endpoints lie below the speech service's base address of the settings (SystemDefine::speechDom).
// The key and the secret are posted, never logged; no address carrying the token is logged. Main
// thread only.
class SpeechRecognition {
public:
    SpeechRecognition() = delete;

    // Asks for a token with the manager's key and secret, caches it on the manager (empty when the
    // request or its answer failed), then runs the recognition routine with it.
    static core::Ref<core::IEnumerator> getStrAccessToken(core::Ref<WWWSpeechManager> manager,
                                                          std::string voiceId,
                                                          std::vector<uint8_t> voiceData);
    // Posts the clip and reports the text to the manager; an empty token reports an empty text without
    // a request; an answer other than 200 or not JSON reports nothing.
    static core::Ref<core::IEnumerator> getStrFromVoiceRecogniton(core::Ref<WWWSpeechManager> manager,
                                                                  std::string token, std::string voiceId,
                                                                  std::vector<uint8_t> voiceData);

    static std::string TokenAddress();
    // The query values URL-encoded.
    static std::string RecognitionAddress(std::string_view apiId, std::string_view token);
    // The "access_token" of a JSON object, as text; none otherwise.
    static std::optional<std::string> ReadToken(std::string_view answer);
    // None for an answer that is empty or no JSON; else the first result of a "success." answer, or
    // the empty text.
    static std::optional<std::string> ReadRecognition(std::string_view answer);
};

}  // namespace tarvix::voice
