// wavFile: the bytes of a PCM WAV file, for the microphone's sources.
#pragma once

#include <cstdint>
#include <span>
#include <vector>

namespace tarvix::voice::testing {

// Puts a 44-byte header, computed from the format and the data's size, in front of sample bytes
// that the caller has already laid out in little-endian order.
inline std::vector<uint8_t> wavFile(uint16_t channels, uint32_t rate, uint16_t bits,
                                    std::span<const uint8_t> data) {
    std::vector<uint8_t> wav;
    // Writes the low byte first: 8000 in four bytes is 40 1F 00 00.
    auto put = [&](uint32_t value, int bytes) {
        for (int i = 0; i < bytes; ++i) wav.push_back(static_cast<uint8_t>(value >> (8 * i)));
    };
    const auto dataBytes = static_cast<uint32_t>(data.size());
    wav.insert(wav.end(), {'R', 'I', 'F', 'F'});
    // This size leaves out the first 8 bytes, so it counts 36 of the header's 44.
    put(36 + dataBytes, 4);
    wav.insert(wav.end(), {'W', 'A', 'V', 'E', 'f', 'm', 't', ' '});
    put(16, 4);
    put(1, 2);  // integer PCM
    put(channels, 2);
    put(rate, 4);
    // Bytes per second, then bytes per frame: 16000 and 2 for 16-bit mono at 8000 Hz.
    put(rate * channels * bits / 8, 4);
    put(channels * bits / 8u, 2);
    put(bits, 2);
    wav.insert(wav.end(), {'d', 'a', 't', 'a'});
    put(dataBytes, 4);
    wav.insert(wav.end(), data.begin(), data.end());
    return wav;
}

}  // namespace tarvix::voice::testing
