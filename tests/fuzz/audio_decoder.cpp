// Fuzz target: any bytes as an Ogg Vorbis or WAV file, chosen by the first byte. A decoded clip
// holds exactly its samples of every channel.
#include <cstddef>
#include <cstdint>
#include <cstdlib>

#include "platform/core/Exception.hpp"
#include "platform/engine/detail/AudioDecoder.hpp"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    using namespace tarvix::engine::detail;
    if (size < 1) return 0;
    try {
        DecodedAudio audio =
            data[0] & 1 ? DecodeWav({data + 1, size - 1}) : DecodeOggVorbis({data + 1, size - 1});
        if (audio.data.size() != static_cast<size_t>(audio.samples) * static_cast<size_t>(audio.channels))
            std::abort();
    } catch (const tarvix::core::Exception&) {
    }
    return 0;
}
