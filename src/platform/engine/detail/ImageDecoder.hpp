// ImageDecoder: PNG and JPEG bytes to RGBA pixels.
#pragma once

#include <cstdint>
#include <optional>
#include <span>
#include <string>
#include <vector>

#include "platform/core/Color32.hpp"

namespace tarvix::engine::detail {

struct DecodedImage {
    int32_t width = 0;
    int32_t height = 0;
    std::vector<core::Color32> pixels;  // bottom row first, each row from the left
};

// Nothing for bytes that are no PNG or JPEG image (then `why`, when given, says what failed).
std::optional<DecodedImage> DecodeImage(std::span<const uint8_t> bytes, std::string* why = nullptr);

}  // namespace tarvix::engine::detail
