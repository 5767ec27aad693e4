// ImageDecoder: PNG and JPEG bytes decoded into RGBA pixels.
#pragma once

#include <cstdint>
#include <optional>
#include <span>
#include <vector>

namespace tarvix::web {

struct DecodedImage {
    int32_t width = 0;            // pixels
    int32_t height = 0;           // pixels
    std::vector<uint8_t> pixels;  // RGBA, four bytes a pixel, top row first
};

// Nothing when the bytes are no image this decoder reads.
std::optional<DecodedImage> DecodeImage(std::span<const uint8_t> bytes);

}  // namespace tarvix::web
