/*
 * Holds an image as one flat pixel array whose length matches the texture's size until the pixels
 * are released. Pixels come from a blank fill, a decoded image or a caller's array, and the size
 * is set along with them. GetPixel and SetPixel both go through PixelIndex, which does the bounds
 * check and the layout arithmetic.
 */
#include "platform/engine/assets/Texture2D.hpp"

#include <string>

#include "platform/core/Exception.hpp"
#include "platform/engine/detail/EngineType.hpp"
#include "platform/engine/detail/ImageDecoder.hpp"

namespace tarvix::engine {

TARVIX_DEFINE_ENGINE_TYPE(Texture2D, "Engine.Texture2D", Texture)

namespace {
constexpr int32_t kMaxSide = 16384;

// Returns the width so that the constructor can check both sides while initialising its base.
int32_t CheckSize(int32_t width, int32_t height) {
    if (width < 1 || height < 1 || width > kMaxSide || height > kMaxSide) {
        throw core::Exception(core::ExceptionKind::ArgumentOutOfRange,
                              "a texture needs 1 to 16384 pixels a side, not " + std::to_string(width) +
                                  " x " + std::to_string(height));
    }
    return width;
}
}  // namespace

// The size is checked before the asset registers, so a failed construction leaves nothing behind.
Texture2D::Texture2D(int32_t width, int32_t height, std::string name)
    : Texture(std::move(name), CheckSize(width, height), height) {
    m_pixels.assign(static_cast<size_t>(width) * static_cast<size_t>(height), core::Color32(0, 0, 0, 0));
}

bool Texture2D::LoadImage(std::span<const uint8_t> bytes) {
    // Decoding goes to a local, so a failure or an oversized image returns before the texture
    // changes.
    std::optional<detail::DecodedImage> image = detail::DecodeImage(bytes);
    if (!image || image->width > kMaxSide || image->height > kMaxSide) return false;
    SetSize(image->width, image->height);
    m_pixels = std::move(image->pixels);
    return true;
}

core::Ref<Texture2D> Texture2D::Decode(std::span<const uint8_t> bytes, std::string name) {
    std::string why;
    std::optional<detail::DecodedImage> image = detail::DecodeImage(bytes, &why);
    if (!image) throw core::Exception(core::ExceptionKind::Format, "the image did not decode: " + why);
    // The constructor checks the size again, so an image that decodes but exceeds the side limit
    // throws argument out of range, not a format error. Its blank pixels are then replaced.
    auto texture = core::MakeRef<Texture2D>(image->width, image->height, std::move(name));
    texture->m_pixels = std::move(image->pixels);
    return texture;
}

size_t Texture2D::PixelIndex(int32_t x, int32_t y) const {
    // After ReleaseData the size remains but the pixels are gone; the empty test makes such an
    // access throw instead of reading past the array.
    if (x < 0 || y < 0 || x >= Width() || y >= Height() || m_pixels.empty()) {
        throw core::Exception(
            core::ExceptionKind::ArgumentOutOfRange,
            "pixel (" + std::to_string(x) + ", " + std::to_string(y) + ") is outside the texture");
    }
    // Row by row from the bottom: in a texture 4 wide, pixel (1, 2) is at 2 * 4 + 1 = 9.
    return static_cast<size_t>(y) * static_cast<size_t>(Width()) + static_cast<size_t>(x);
}

core::Color32 Texture2D::GetPixel(int32_t x, int32_t y) const { return m_pixels[PixelIndex(x, y)]; }

void Texture2D::SetPixel(int32_t x, int32_t y, const core::Color32& color) {
    m_pixels[PixelIndex(x, y)] = color;
}

void Texture2D::Resize(int32_t width, int32_t height, std::vector<core::Color32> pixels) {
    // Both checks come before any change, so a refused resize keeps the old image.
    CheckSize(width, height);
    if (pixels.size() != static_cast<size_t>(width) * static_cast<size_t>(height))
        throw core::Exception(core::ExceptionKind::Argument, "the pixel count must be width * height");
    SetSize(width, height);
    m_pixels = std::move(pixels);
}

void Texture2D::ReleaseData() {
    m_pixels.clear();
    // clear() alone keeps the capacity; this asks for the memory to be given back.
    m_pixels.shrink_to_fit();
}

}  // namespace tarvix::engine
