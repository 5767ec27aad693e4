// FixedMetricFont: a font whose every glyph has the same simple metrics, for tests.
#pragma once

#include "platform/uikit/AtlasFont.hpp"

namespace tarvix::uikit {

// At size s every character but the space has a glyph s / 2 pixels wide (at least 1) from the pen,
// reaching s / 5 below the baseline and 4 s / 5 above it, and advances s / 2 + 1; the space has an
// empty glyph of the same advance. The line height is s, the ascent 4 s / 5. The glyph image is an
// "L": its left column and bottom row are opaque, the rest clear, so a flipped texture shows.
class FixedMetricFont final : public AtlasFont {
    TARVIX_OBJECT(FixedMetricFont)

public:
    explicit FixedMetricFont(std::string name = "FixedMetric", int32_t fontSize = 16)
        : AtlasFont(std::move(name), fontSize) {}

    int32_t LineHeight(int32_t size = 0) const override { return SizeOrNominal(size); }
    int32_t Ascent(int32_t size = 0) const override { return SizeOrNominal(size) * 4 / 5; }

private:
    std::optional<GlyphImage> DrawGlyph(char32_t character, int32_t size, engine::FontStyle style) override;
};

}  // namespace tarvix::uikit
