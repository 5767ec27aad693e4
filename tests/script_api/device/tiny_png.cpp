// A small PNG image for the texture downloads.

#include <png.h>

#include <stdexcept>
#include <vector>

#include "device_script_fixture.hpp"

namespace tarvix::script_api::testing {

// Encodes a 3 x 2 image of 24 RGBA bytes, all 200, through libpng's simplified API and throws its
// message on failure.
std::string DeviceScriptFixture::TinyPng() {
    std::vector<unsigned char> pixels(3 * 2 * 4, 200);
    png_image image{};
    image.version = PNG_IMAGE_VERSION;
    image.width = 3;
    image.height = 2;
    image.format = PNG_FORMAT_RGBA;
    std::string png(1024, '\0');
    // Holds the buffer's capacity on entry and the PNG's real length afterwards.
    png_alloc_size_t size = png.size();
    if (!png_image_write_to_memory(&image, png.data(), &size, 0, pixels.data(), 0, nullptr))
        throw std::runtime_error(image.message);
    png.resize(size);
    return png;
}

}  // namespace tarvix::script_api::testing
