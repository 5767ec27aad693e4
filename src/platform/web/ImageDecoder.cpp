// ImageDecoder: image decoding on stb_image (kept private to this file).

#include "platform/web/ImageDecoder.hpp"

#include <limits>

#define STB_IMAGE_STATIC
#define STB_IMAGE_IMPLEMENTATION
#define STBI_ONLY_PNG
#define STBI_ONLY_JPEG
#define STBI_NO_STDIO
#if defined(__GNUC__)
#pragma GCC diagnostic push
#pragma GCC diagnostic ignored "-Wunused-function"
#endif
#include <stb_image.h>
#if defined(__GNUC__)
#pragma GCC diagnostic pop
#endif

namespace tarvix::web {

std::optional<DecodedImage> DecodeImage(std::span<const uint8_t> bytes) {
    // The decoder takes the length as an int, so a longer input is refused before the cast below
    // could narrow it.
    if (bytes.empty() || bytes.size() > static_cast<size_t>(std::numeric_limits<int>::max()))
        return std::nullopt;
    int width = 0;
    int height = 0;
    int channels = 0;
    // The final 4 asks for RGBA whatever the image stores; channels receives the image's own count
    // and is not used.
    stbi_uc* pixels =
        stbi_load_from_memory(bytes.data(), static_cast<int>(bytes.size()), &width, &height, &channels, 4);
    if (pixels == nullptr) return std::nullopt;
    DecodedImage image{.width = width, .height = height, .pixels = {}};
    // Widened before multiplying, so the product is not computed in int: 100 x 50 pixels copy
    // 20000 bytes.
    image.pixels.assign(pixels, pixels + static_cast<size_t>(width) * static_cast<size_t>(height) * 4);
    stbi_image_free(pixels);
    return image;
}

}  // namespace tarvix::web
