// VoiceState and ManagedVoice: one known voice clip and where it stands.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "platform/core/Object.hpp"
#include "platform/core/Type.hpp"

namespace tarvix::voice {

enum class VoiceState : int32_t {
    Undefined = 0,  // no local data and nothing pending
    Error = 1,      // the last transfer failed
    Ready = 2,      // data is held locally
    Waiting = 3,    // queued for playback
    Uploading = 4,
    Downloading = 5,
    Decoding = 6,
    Playing = 7,
};
TARVIX_DECLARE_TYPE(VoiceState);

// Main thread only.
class ManagedVoice final : public core::Object {
    TARVIX_OBJECT(ManagedVoice)

public:
    explicit ManagedVoice(std::string id) : voiceId(std::move(id)) {}

    std::string voiceId;                       // the 36-character identifier
    std::optional<std::vector<uint8_t>> data;  // the AMR clip, or none
    VoiceState state = VoiceState::Undefined;
    int32_t playTime = 0;  // millisecond tick when recorded, downloaded or last started playing
};

}  // namespace tarvix::voice
