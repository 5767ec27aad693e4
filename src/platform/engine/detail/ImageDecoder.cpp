#include "platform/engine/detail/ImageDecoder.hpp"

#include <climits>

#define STB_IMAGE_IMPLEMENTATION
#define STBI_ONLY_PNG
#define STBI_ONLY_JPEG
#define STBI_NO_STDIO
#define STBI_MAX_DIMENSIONS 16384
#include <stb_image.h>

namespace tarvix::engine::detail {

std::optional<DecodedImage> DecodeImage(std::span<const uint8_t> bytes, std::string* why) {
    auto fail = [why](const char* reason) -> std::optional<DecodedImage> {
        if (why) *why = reason;
        return std::nullopt;
    };
    if (bytes.empty()) return fail("no bytes");
    if (bytes.size() > static_cast<size_t>(INT_MAX)) return fail("too many bytes");
    int width = 0, height = 0, channels = 0;
    stbi_uc* decoded =
        stbi_load_from_memory(bytes.data(), static_cast<int>(bytes.size()), &width, &height, &channels, 4);
    if (!decoded) return fail(stbi_failure_reason());
    DecodedImage image{width, height, {}};
    image.pixels.resize(static_cast<size_t>(width) * static_cast<size_t>(height));
    // The decoder gives the top row first; textures keep the bottom row first.
    for (int y = 0; y < height; ++y) {
        const stbi_uc* row = decoded + static_cast<size_t>(height - 1 - y) * static_cast<size_t>(width) * 4;
        for (int x = 0; x < width; ++x) {
            const stbi_uc* p = row + static_cast<size_t>(x) * 4;
            image.pixels[static_cast<size_t>(y) * static_cast<size_t>(width) + static_cast<size_t>(x)] =
                core::Color32(p[0], p[1], p[2], p[3]);
        }
    }
    stbi_image_free(decoded);
    return image;
}

}  // namespace tarvix::engine::detail
