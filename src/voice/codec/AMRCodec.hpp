// AMRCodec: AMR narrow-band coding of 8000 Hz mono float samples, over opencore-amrnb.
#pragma once

#include <cstdint>

namespace tarvix::voice {

// Clips are the "#!AMR\n" file form: the header, then one 12.2 kbit/s frame (32 bytes) per 160
// samples, the last frame's missing samples taken as silence. Both entries take the addresses of the
// first elements and answer a count; they hold no state between calls and run on any thread.
class AMRCodec {
public:
    AMRCodec() = delete;

    static constexpr int32_t kSamplesPerFrame = 160;
    static constexpr int32_t kFrameBytes = 32;  // a 12.2 kbit/s frame with its header byte
    static constexpr int32_t kHeaderBytes = 6;  // "#!AMR\n"

    // Encodes `count` samples (clamped to -1..1, then to 16 bits); answers the bytes written, the
    // header and as many whole frames as `capacity` holds; 0 when not even the header fits.
    static int32_t EncodePCMF32(const float* source, int32_t count, uint8_t* output, int32_t capacity);
    // Decodes a clip with or without the header, frame by frame in any of the eight modes and the
    // comfort-noise frames, until the bytes end, a frame is cut short or `capacity` has no room for
    // another 160 samples; answers the samples written.
    static int32_t DecodePCMF32(const uint8_t* source, int32_t count, float* output, int32_t capacity);
    // Bytes EncodePCMF32 needs for `count` samples.
    static int32_t EncodedSize(int32_t count);
};

}  // namespace tarvix::voice
