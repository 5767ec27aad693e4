// MediaSamples: small valid PNG, JPEG and Ogg Vorbis files, encoded by the tests themselves.
#pragma once

#include <cstdint>
#include <vector>

namespace tarvix::engine::test {

// RGBA pixels given top row first, as image files store them.
std::vector<uint8_t> EncodePng(int width, int height, const std::vector<uint8_t>& rgba);
// Colour, at the best quality; the alpha bytes are dropped.
std::vector<uint8_t> EncodeJpeg(int width, int height, const std::vector<uint8_t>& rgba);
// Interleaved samples in -1 to 1, one Vorbis stream.
std::vector<uint8_t> EncodeOggVorbis(int channels, int frequency, const std::vector<float>& samples);

}  // namespace tarvix::engine::test
