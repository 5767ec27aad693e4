/*
 * Draws glyph images by arithmetic on the size alone, so layout and texture results can be
 * predicted without a font file.
 */
#include "platform/uikit/FixedMetricFont.hpp"

#include <algorithm>

#include "platform/uikit/UiType.hpp"

namespace tarvix::uikit {

TARVIX_DEFINE_ENGINE_TYPE(FixedMetricFont, "Engine.FixedMetricFont", AtlasFont)

std::optional<GlyphImage> FixedMetricFont::DrawGlyph(char32_t character, int32_t size, engine::FontStyle) {
    GlyphImage image;
    image.advance = size / 2 + 1;
    image.top = size * 4 / 5;
    if (character == U' ') return image;
    image.width = std::max(1, size / 2);
    // At size 16 the top is 12 and the height 12 + 3 = 15, with a width of 8 and an advance of 9.
    image.height = image.top + size / 5;
    image.coverage.assign(static_cast<size_t>(image.width * image.height), 0);
    if (image.height == 0) return image;  // sizes below 5 draw nothing
    for (int32_t row = 0; row < image.height; ++row)
        image.coverage[static_cast<size_t>(row * image.width)] = 255;
    // Rows are stored from the top down, so the last one is the bottom of the "L".
    std::fill_n(image.coverage.begin() + (image.height - 1) * image.width, image.width, uint8_t(255));
    return image;
}

}  // namespace tarvix::uikit
