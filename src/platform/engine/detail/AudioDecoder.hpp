// AudioDecoder: WAV and Ogg Vorbis bytes to interleaved float samples.
#pragma once

#include <cstdint>
#include <span>
#include <vector>

namespace tarvix::engine::detail {

struct DecodedAudio {
    int32_t samples = 0;      // per channel, at least 1
    int32_t channels = 0;     // at least 1
    int32_t frequency = 0;    // per second, at least 1
    int32_t bits = 0;         // bits of a WAV sample; 0 for compressed sources
    std::vector<float> data;  // interleaved, -1 to 1
};

// Both fail with a Format exception saying what is wrong.
DecodedAudio DecodeWav(std::span<const uint8_t> bytes);
DecodedAudio DecodeOggVorbis(std::span<const uint8_t> bytes);

}  // namespace tarvix::engine::detail
