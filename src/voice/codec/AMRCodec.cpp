// AMRCodec: the frame loops around the library's encoder and decoder states.
#include "voice/codec/AMRCodec.hpp"

#include <opencore-amrnb/interf_dec.h>
#include <opencore-amrnb/interf_enc.h>

#include <algorithm>
#include <array>
#include <cmath>
#include <cstring>
#include <memory>

namespace tarvix::voice {

namespace {

constexpr char kHeader[] = "#!AMR\n";

// Payload bytes after the frame's header byte, by frame type (8 comfort noise, 15 no data).
constexpr std::array<int32_t, 16> kPayloadBytes = {12, 13, 15, 17, 19, 20, 26, 31, 5, 6, 5, 5, 0, 0, 0, 0};

// Scales by 32768 and clamps again, because full positive scale would not fit: 1.0 gives 32768 and
// is cut to 32767, while -1.0 gives exactly -32768 and 0.5 gives 16384.
int16_t ToPcm16(float sample) {
    // A NaN would pass through std::clamp unchanged and has no integer value to round to, so it
    // becomes silence.
    if (!(sample == sample)) return 0;  // not a number
    const float clamped = std::clamp(sample, -1.0f, 1.0f);
    return static_cast<int16_t>(std::lround(std::clamp(clamped * 32768.0f, -32768.0f, 32767.0f)));
}

}  // namespace

// Rounds up to whole frames: 160 samples need 6 + 32 = 38 bytes, 161 need 6 + 64 = 70. A zero or
// negative count leaves only the header's 6.
int32_t AMRCodec::EncodedSize(int32_t count) {
    const int32_t frames = (std::max(count, 0) + kSamplesPerFrame - 1) / kSamplesPerFrame;
    return kHeaderBytes + frames * kFrameBytes;
}

int32_t AMRCodec::EncodePCMF32(const float* source, int32_t count, uint8_t* output, int32_t capacity) {
    if (capacity < kHeaderBytes) return 0;
    std::memcpy(output, kHeader, kHeaderBytes);
    int32_t written = kHeaderBytes;
    // The unique_ptr calls the library's exit function on every way out. The state carries over
    // from frame to frame, so one encoder serves the whole clip.
    std::unique_ptr<void, decltype(&Encoder_Interface_exit)> encoder(Encoder_Interface_init(0),
                                                                     &Encoder_Interface_exit);
    std::array<int16_t, kSamplesPerFrame> frame{};
    // The room for a full frame is tested before encoding, so the library never writes past
    // `capacity` and the output ends on a frame boundary.
    for (int32_t at = 0; at < count && written + kFrameBytes <= capacity; at += kSamplesPerFrame) {
        const int32_t take = std::min(kSamplesPerFrame, count - at);
        for (int32_t i = 0; i < kSamplesPerFrame; ++i) frame[i] = i < take ? ToPcm16(source[at + i]) : 0;
        written += Encoder_Interface_Encode(encoder.get(), MR122, frame.data(), output + written, 0);
    }
    return written;
}

int32_t AMRCodec::DecodePCMF32(const uint8_t* source, int32_t count, float* output, int32_t capacity) {
    int32_t at = 0;
    // A clip without the header is read as frames from its first byte.
    if (count >= kHeaderBytes && std::memcmp(source, kHeader, kHeaderBytes) == 0) at = kHeaderBytes;
    std::unique_ptr<void, decltype(&Decoder_Interface_exit)> decoder(Decoder_Interface_init(),
                                                                     &Decoder_Interface_exit);
    std::array<int16_t, kSamplesPerFrame> frame{};
    int32_t written = 0;
    while (at < count && written + kSamplesPerFrame <= capacity) {
        // The frame type sits in bits 3 to 6 of the header byte: 0x3C >> 3 is 7, whose 31 payload
        // bytes make a 32-byte frame. The mask keeps the index within the table's 16 entries.
        const int32_t size = 1 + kPayloadBytes[(source[at] >> 3) & 0x0F];
        // Testing the size first keeps the decoder from reading beyond `count`; the samples of
        // earlier frames still count.
        if (size > count - at) break;  // cut short
        Decoder_Interface_Decode(decoder.get(), source + at, frame.data(), 0);
        for (int32_t i = 0; i < kSamplesPerFrame; ++i) output[written + i] = frame[i] / 32768.0f;
        written += kSamplesPerFrame;
        at += size;
    }
    return written;
}

}  // namespace tarvix::voice
