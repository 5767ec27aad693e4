#include "platform/engine/detail/AudioDecoder.hpp"

#include <stb_vorbis.h>

#include <climits>
#include <cstdlib>
#include <cstring>
#include <string>
#include <string_view>

#include "platform/core/Exception.hpp"

namespace tarvix::engine::detail {
namespace {

[[noreturn]] void Fail(const std::string& why) {
    throw core::Exception(core::ExceptionKind::Format, "the audio did not decode: " + why);
}

uint32_t Read32(const uint8_t* p) {
    return p[0] | p[1] << 8 | p[2] << 16 | static_cast<uint32_t>(p[3]) << 24;
}
uint16_t Read16(const uint8_t* p) { return static_cast<uint16_t>(p[0] | p[1] << 8); }

struct WavFormat {
    uint16_t encoding = 0;  // 1 integer PCM, 3 float, 0xFFFE extensible
    uint16_t channels = 0;
    uint32_t frequency = 0;
    uint16_t bits = 0;
};

float SampleAt(const uint8_t* p, const WavFormat& format) {
    switch (format.bits) {
        case 8:
            return (static_cast<int>(p[0]) - 128) / 128.0f;
        case 16:
            return static_cast<int16_t>(Read16(p)) / 32768.0f;
        case 24: {
            int32_t value =
                static_cast<int32_t>(static_cast<uint32_t>(p[0]) << 8 | static_cast<uint32_t>(p[1]) << 16 |
                                     static_cast<uint32_t>(p[2]) << 24) >>
                8;
            return value / 8388608.0f;
        }
        default: {
            uint32_t bits = Read32(p);
            if (format.encoding == 3) {
                float value;
                std::memcpy(&value, &bits, sizeof value);
                return value;
            }
            return static_cast<int32_t>(bits) / 2147483648.0f;
        }
    }
}

}  // namespace

DecodedAudio DecodeWav(std::span<const uint8_t> bytes) {
    if (bytes.size() < 12 || std::memcmp(bytes.data(), "RIFF", 4) != 0 ||
        std::memcmp(bytes.data() + 8, "WAVE", 4) != 0)
        Fail("no RIFF WAVE header");
    WavFormat format;
    bool haveFormat = false;
    size_t at = 12;
    while (at + 8 <= bytes.size()) {
        std::string_view id(reinterpret_cast<const char*>(bytes.data() + at), 4);
        size_t size = Read32(bytes.data() + at + 4);
        size_t body = at + 8;
        if (size > bytes.size() - body) Fail("the chunk '" + std::string(id) + "' runs past the end");
        const uint8_t* p = bytes.data() + body;
        if (id == "fmt ") {
            if (size < 16) Fail("the format chunk is too short");
            format = {Read16(p), Read16(p + 2), Read32(p + 4), Read16(p + 14)};
            if (format.encoding == 0xFFFE && size >= 26) format.encoding = Read16(p + 24);
            haveFormat = true;
        } else if (id == "data") {
            if (!haveFormat) Fail("the data chunk comes before the format chunk");
            bool integer = format.encoding == 1 &&
                           (format.bits == 8 || format.bits == 16 || format.bits == 24 || format.bits == 32);
            bool floating = format.encoding == 3 && format.bits == 32;
            if (!integer && !floating) Fail("only PCM integer and 32-bit float samples are supported");
            if (format.channels == 0 || format.frequency == 0 || format.frequency > INT_MAX)
                Fail("no channels or no sample rate");
            size_t frameBytes = static_cast<size_t>(format.channels) * (format.bits / 8);
            size_t frames = size / frameBytes;
            if (frames == 0) Fail("no samples");
            if (frames > static_cast<size_t>(INT_MAX)) Fail("too many samples");
            DecodedAudio audio{
                static_cast<int32_t>(frames), format.channels, static_cast<int32_t>(format.frequency), {}};
            audio.data.resize(frames * format.channels);
            for (size_t i = 0; i < audio.data.size(); ++i)
                audio.data[i] = SampleAt(p + i * (format.bits / 8), format);
            return audio;
        }
        at = body + size + (size & 1);  // chunks are padded to even sizes
    }
    Fail("no data chunk");
}

DecodedAudio DecodeOggVorbis(std::span<const uint8_t> bytes) {
    if (bytes.size() < 4 || std::memcmp(bytes.data(), "OggS", 4) != 0) Fail("no Ogg stream");
    if (bytes.size() > static_cast<size_t>(INT_MAX)) Fail("too many bytes");
    int error = 0;
    stb_vorbis* vorbis =
        stb_vorbis_open_memory(bytes.data(), static_cast<int>(bytes.size()), &error, nullptr);
    if (!vorbis) Fail("no Vorbis stream (decoder error " + std::to_string(error) + ")");
    stb_vorbis_info info = stb_vorbis_get_info(vorbis);
    DecodedAudio audio{0, info.channels, static_cast<int32_t>(info.sample_rate), {}};
    float buffer[4096];
    while (true) {
        int frames = stb_vorbis_get_samples_float_interleaved(vorbis, info.channels, buffer,
                                                              static_cast<int>(std::size(buffer)));
        if (frames <= 0) break;
        audio.data.insert(audio.data.end(), buffer, buffer + static_cast<size_t>(frames) * info.channels);
    }
    stb_vorbis_close(vorbis);
    if (audio.channels < 1 || audio.frequency < 1) Fail("no channels or no sample rate");
    audio.samples = static_cast<int32_t>(audio.data.size() / static_cast<size_t>(audio.channels));
    if (audio.samples == 0) Fail("no samples");
    return audio;
}

}  // namespace tarvix::engine::detail
