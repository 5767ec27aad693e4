// Texture2D: an image of RGBA pixels, made blank or decoded from PNG or JPEG bytes.
#pragma once

#include <span>
#include <vector>

#include "platform/core/Color32.hpp"
#include "platform/engine/assets/Texture.hpp"

namespace tarvix::engine {

class Texture2D final : public Texture {
    TARVIX_OBJECT(Texture2D)

public:
    // A blank (transparent black) texture; fails with argument out of range unless both sides are
    // 1 to 16384 pixels.
    Texture2D(int32_t width, int32_t height, std::string name = "");

    // Replaces the size and pixels by the decoded image; false (texture unchanged) when the bytes are
    // no PNG or JPEG image.
    bool LoadImage(std::span<const uint8_t> bytes);
    // A new texture from PNG or JPEG bytes; fails with a format error naming why it did not decode.
    static core::Ref<Texture2D> Decode(std::span<const uint8_t> bytes, std::string name = "");

    // Rows from the bottom, each from the left.
    core::Color32 GetPixel(int32_t x, int32_t y) const;
    const std::vector<core::Color32>& Pixels() const { return m_pixels; }
    // Fails with argument out of range outside the texture.
    void SetPixel(int32_t x, int32_t y, const core::Color32& color);
    // Replaces the size and every pixel (bottom row first); fails like the constructor for a bad size
    // and with an argument error when the pixel count is not width * height.
    void Resize(int32_t width, int32_t height, std::vector<core::Color32> pixels);

private:
    void ReleaseData() override;
    size_t PixelIndex(int32_t x, int32_t y) const;  // fails outside the texture

    std::vector<core::Color32> m_pixels;  // Width() * Height(), bottom row first
};

}  // namespace tarvix::engine
