// Image decoding of downloaded bytes.

#include <gtest/gtest.h>

#define STB_IMAGE_WRITE_STATIC
#define STB_IMAGE_WRITE_IMPLEMENTATION
#include <stb_image_write.h>

#include "platform/web/ImageDecoder.hpp"

namespace tarvix::web {
namespace {

// Encodes tiny RGBA pictures to PNG in memory and hands the bytes to DecodeImage, so the tests
// need no picture file. One test expects the same size and pixels back, the other an empty result
// for bytes that hold no whole image. The encoder passes its output to a callback, possibly in
// several pieces, so the lambda appends to the vector given as context.
std::vector<uint8_t> EncodePng(int width, int height, const std::vector<uint8_t>& rgba) {
    std::vector<uint8_t> png;
    stbi_write_png_to_func(
        [](void* context, void* data, int size) {
            auto* out = static_cast<std::vector<uint8_t>*>(context);
            out->insert(out->end(), static_cast<uint8_t*>(data), static_cast<uint8_t*>(data) + size);
        },
        &png, width, height, 4, rgba.data(), width * 4);
    return png;
}

TEST(ImageDecoderTest, DecodesPngIntoRgba) {
    // An opaque red pixel and a blue one with alpha 128: the second shows that the alpha channel
    // survives.
    std::vector<uint8_t> pixels = {255, 0, 0, 255, 0, 0, 255, 128};
    auto image = DecodeImage(EncodePng(2, 1, pixels));
    ASSERT_TRUE(image.has_value());
    EXPECT_EQ(image->width, 2);
    EXPECT_EQ(image->height, 1);
    EXPECT_EQ(image->pixels, pixels);
}

TEST(ImageDecoderTest, RejectsWhatIsNoImage) {
    std::vector<uint8_t> png = EncodePng(1, 1, {1, 2, 3, 4});
    // The last input is cut at 20 bytes: the signature (8), the first chunk's length and type (8)
    // and the width (4), but no height.
    for (const std::vector<uint8_t>& bytes : {std::vector<uint8_t>{}, std::vector<uint8_t>{'h', 'i'},
                                              std::vector<uint8_t>(png.begin(), png.begin() + 20)}) {
        EXPECT_FALSE(DecodeImage(bytes).has_value());
    }
}

}  // namespace
}  // namespace tarvix::web
