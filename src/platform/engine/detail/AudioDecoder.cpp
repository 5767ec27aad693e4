/*
 * Turns a WAV or Ogg Vorbis file held in memory into interleaved float samples. The WAV path walks
 * the RIFF chunks itself, remembers the format chunk and converts the data chunk sample by sample
 * through SampleAt. The Ogg path hands the bytes to libvorbisfile through read, seek and tell
 * callbacks and interleaves the per-channel blocks that OggVorbisReader returns. Both paths check
 * the channel count, the rate and the frame count before they return, and everything they reject
 * leaves through Fail as a Format exception.
 */
#include "platform/engine/detail/AudioDecoder.hpp"

#include <vorbis/vorbisfile.h>

#include <algorithm>
#include <climits>
#include <cstdio>
#include <cstring>
#include <optional>
#include <string>
#include <string_view>

#include "platform/core/Exception.hpp"

namespace tarvix::engine::detail {
namespace {

[[noreturn]] void Fail(const std::string& why) {
    throw core::Exception(core::ExceptionKind::Format, "the audio did not decode: " + why);
}

// Little-endian whatever the host's byte order. The top byte is widened to unsigned first, since
// shifting a promoted int by 24 could reach its sign bit.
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

// Scales one little-endian sample by the magnitude of its most negative value, so integers span -1
// to just under 1. DecodeWav lets through only the width and encoding pairs handled here.
float SampleAt(const uint8_t* p, const WavFormat& format) {
    switch (format.bits) {
        case 8:
            // 8-bit WAV samples are unsigned with silence at 128: 0 gives -1, 128 gives 0 and 255
            // gives about 0.992.
            return (static_cast<int>(p[0]) - 128) / 128.0f;
        case 16:
            return static_cast<int16_t>(Read16(p)) / 32768.0f;
        case 24: {
            // The three bytes fill the top of the word, so the arithmetic shift back down extends
            // the sign: FF FF FF becomes 0xFFFFFF00, then -1.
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
                // Copying the bits reads them as a float without breaking the aliasing rules.
                std::memcpy(&value, &bits, sizeof value);
                return value;
            }
            return static_cast<int32_t>(bits) / 2147483648.0f;
        }
    }
}

// The first Vorbis stream of an Ogg file in memory, over libvorbisfile; the handle is freed however
// the decoding ends.
class OggVorbisReader {
public:
    struct Block {
        float** channels;  // one array of `frames` samples per channel
        int frames;
    };

    explicit OggVorbisReader(std::span<const uint8_t> bytes) : m_source{bytes, 0} {
        // No close callback, because the bytes belong to the caller. The library keeps the address
        // of m_source for later reads, which is why the reader can't be copied.
        const ov_callbacks callbacks{Read, Seek, nullptr, Tell};
        // A failed open clears the handle itself, so the destructor (not run then) is not needed.
        if (int error = ov_open_callbacks(&m_source, &m_file, nullptr, 0, callbacks); error != 0)
            Fail("no Vorbis stream (decoder error " + std::to_string(error) + ")");
    }
    ~OggVorbisReader() { ov_clear(&m_file); }
    OggVorbisReader(const OggVorbisReader&) = delete;
    OggVorbisReader& operator=(const OggVorbisReader&) = delete;

    const vorbis_info& Info() { return *ov_info(&m_file, 0); }

    // The next decoded block of the first stream; nothing at its end.
    std::optional<Block> NextBlock() {
        for (;;) {
            float** channels = nullptr;
            int link = 0;
            // Asks for at most 4096 frames per channel. The returned arrays belong to the decoder
            // and hold only until the next read, so a Block must be used up before NextBlock is
            // called again.
            long frames = ov_read_float(&m_file, &channels, 4096, &link);
            if (frames == OV_HOLE) continue;  // a gap in the data: decoding goes on after it
            if (frames < 0)
                Fail("the Vorbis stream is damaged (decoder error " + std::to_string(frames) + ")");
            // A block from a later link has already been decoded by the time its number is known;
            // it is dropped and ends the reading as the end of the file does.
            if (frames == 0 || link != 0) return std::nullopt;
            return Block{channels, static_cast<int>(frames)};
        }
    }

private:
    struct Source {
        std::span<const uint8_t> bytes;
        size_t at;  // read position
    };

    // Follows fread: only whole items are copied, and the count of items, not bytes, is returned.
    // Zero tells the library that the data has ended.
    static size_t Read(void* out, size_t size, size_t count, void* context) {
        auto& source = *static_cast<Source*>(context);
        if (size == 0) return 0;
        size_t items = std::min(count, (source.bytes.size() - source.at) / size);
        std::memcpy(out, source.bytes.data() + source.at, items * size);
        source.at += items * size;
        return items;
    }
    static int Seek(void* context, ogg_int64_t offset, int whence) {
        auto& source = *static_cast<Source*>(context);
        const auto size = static_cast<ogg_int64_t>(source.bytes.size());
        ogg_int64_t base = whence == SEEK_SET   ? 0
                           : whence == SEEK_CUR ? static_cast<ogg_int64_t>(source.at)
                                                : size;
        // Compared without adding first, so a huge offset can't overflow. With 100 bytes and the
        // position at 40, a relative -40 reaches the start, while -41 and 61 are refused and the
        // position stays put.
        if (offset < -base || offset > size - base) return -1;
        source.at = static_cast<size_t>(base + offset);
        return 0;
    }
    static long Tell(void* context) { return static_cast<long>(static_cast<Source*>(context)->at); }

    Source m_source;
    OggVorbis_File m_file{};
};

}  // namespace

DecodedAudio DecodeWav(std::span<const uint8_t> bytes) {
    if (bytes.size() < 12 || std::memcmp(bytes.data(), "RIFF", 4) != 0 ||
        std::memcmp(bytes.data() + 8, "WAVE", 4) != 0)
        Fail("no RIFF WAVE header");
    WavFormat format;
    bool haveFormat = false;
    size_t at = 12;
    // Fewer than 8 bytes left can't hold a chunk header, so such a tail is ignored. The condition
    // also keeps `body` within the file, so the subtraction below can't wrap.
    while (at + 8 <= bytes.size()) {
        std::string_view id(reinterpret_cast<const char*>(bytes.data() + at), 4);
        size_t size = Read32(bytes.data() + at + 4);
        size_t body = at + 8;
        if (size > bytes.size() - body) Fail("the chunk '" + std::string(id) + "' runs past the end");
        const uint8_t* p = bytes.data() + body;
        if (id == "fmt ") {
            if (size < 16) Fail("the format chunk is too short");
            format = {Read16(p), Read16(p + 2), Read32(p + 4), Read16(p + 14)};
            // An extensible format stores its real encoding in the first two bytes of the
            // sub-format, at offset 24. A chunk too short for that keeps 0xFFFE and is refused at
            // the data chunk.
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
            // Rounds down, dropping an incomplete last frame: 10 bytes of 16-bit stereo at 4 bytes
            // a frame give 2 frames.
            size_t frames = size / frameBytes;
            if (frames == 0) Fail("no samples");
            if (frames > static_cast<size_t>(INT_MAX)) Fail("too many samples");
            DecodedAudio audio{static_cast<int32_t>(frames),
                               format.channels,
                               static_cast<int32_t>(format.frequency),
                               format.bits,
                               {}};
            audio.data.resize(frames * format.channels);
            for (size_t i = 0; i < audio.data.size(); ++i)
                audio.data[i] = SampleAt(p + i * (format.bits / 8), format);
            return audio;
        }
        // A chunk of 5 bytes is followed by one pad byte, so the next header starts 6 bytes after
        // the body.
        at = body + size + (size & 1);  // chunks are padded to even sizes
    }
    Fail("no data chunk");
}

DecodedAudio DecodeOggVorbis(std::span<const uint8_t> bytes) {
    if (bytes.size() < 4 || std::memcmp(bytes.data(), "OggS", 4) != 0) Fail("no Ogg stream");
    OggVorbisReader reader(bytes);
    const vorbis_info& info = reader.Info();
    if (info.channels < 1 || info.rate < 1 || info.rate > INT_MAX) Fail("no channels or no sample rate");
    DecodedAudio audio{0, info.channels, static_cast<int32_t>(info.rate), 0, {}};
    const size_t channels = static_cast<size_t>(info.channels);
    // Only the first stream of a chained file, whose channels and rate may differ from the next.
    while (const std::optional<OggVorbisReader::Block> block = reader.NextBlock()) {
        // Checked before the block is appended, because the per-channel count must fit the int32_t
        // that it is stored in.
        if (audio.data.size() / channels + static_cast<size_t>(block->frames) > static_cast<size_t>(INT_MAX))
            Fail("too many samples");
        for (int frame = 0; frame < block->frames; ++frame) {
            for (size_t channel = 0; channel < channels; ++channel)
                audio.data.push_back(block->channels[channel][frame]);
        }
    }
    audio.samples = static_cast<int32_t>(audio.data.size() / channels);
    if (audio.samples == 0) Fail("no samples");
    return audio;
}

}  // namespace tarvix::engine::detail
