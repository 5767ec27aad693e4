// A small PNG image for the texture downloads.

#define STB_IMAGE_WRITE_STATIC
#define STB_IMAGE_WRITE_IMPLEMENTATION
#include <stb_image_write.h>

#include <vector>

#include "device_script_fixture.hpp"

namespace tarvix::script_api::testing {

std::string DeviceScriptFixture::TinyPng() {
    std::vector<unsigned char> pixels(3 * 2 * 4, 200);
    std::string png;
    stbi_write_png_to_func(
        [](void* context, void* data, int size) {
            static_cast<std::string*>(context)->append(static_cast<char*>(data), size);
        },
        &png, 3, 2, 4, pixels.data(), 3 * 4);
    return png;
}

}  // namespace tarvix::script_api::testing
