// AtlasFont: a font that draws its glyphs on demand into one growing texture.
#pragma once

#include <map>
#include <optional>
#include <tuple>
#include <vector>

#include "platform/engine/assets/Font.hpp"
#include "platform/engine/assets/Texture2D.hpp"

namespace tarvix::uikit {

// One glyph image: coverage bytes, top row first, and its metrics in pixels.
struct GlyphImage {
    int32_t width = 0;              // pixels
    int32_t height = 0;             // pixels
    int32_t left = 0;               // from the pen to the image's left edge
    int32_t top = 0;                // from the baseline up to the image's top edge
    int32_t advance = 0;            // pen movement
    std::vector<uint8_t> coverage;  // width * height, top row first
};

// The texture starts at 64 x 64 pixels. A request whose new glyphs do not fit doubles it (up to
// 4096 a side) and places every glyph again, then raises the font-texture-rebuilt notice once; the
// glyphs are white with their coverage as alpha, one pixel apart. A glyph that fits in no texture
// is left out and logged. Main thread only.
class AtlasFont : public engine::Font {
    TARVIX_OBJECT(AtlasFont)

public:
    void RequestCharacters(std::u16string_view characters, int32_t size = 0,
                           engine::FontStyle style = engine::FontStyle::Normal) override;
    bool GetCharacterInfo(char32_t character, engine::CharacterInfo& info, int32_t size = 0,
                          engine::FontStyle style = engine::FontStyle::Normal) const override;
    engine::Texture* GetTexture() const override { return m_texture.get(); }

    // Times the texture was rebuilt.
    int32_t Rebuilds() const { return m_rebuilds; }

protected:
    AtlasFont(std::string name, int32_t fontSize);

    // The glyph's image at `size` pixels, or nothing when the font has no glyph for it.
    virtual std::optional<GlyphImage> DrawGlyph(char32_t character, int32_t size,
                                                engine::FontStyle style) = 0;

private:
    using Key = std::tuple<char32_t, int32_t, engine::FontStyle>;
    struct Placed {
        GlyphImage image;
        int32_t x = 0;  // the image's bottom-left pixel in the texture
        int32_t y = 0;
    };
    struct Packer {
        int32_t side = 0;   // texture pixels a side
        int32_t x = 0;      // next free column on the shelf
        int32_t y = 0;      // bottom of the shelf
        int32_t shelf = 0;  // height of the shelf
        bool Place(const GlyphImage& image, int32_t& outX, int32_t& outY);
    };

    void ReleaseData() override;
    // Places every glyph from scratch into a texture of `side` pixels; false when one does not fit.
    bool PlaceAll(int32_t side);
    void Paint(const Placed& glyph);

    std::map<Key, Placed> m_glyphs;          // every glyph drawn so far
    std::vector<Key> m_order;                // glyphs in order of drawing
    Packer m_packer;                         // free space of the texture
    core::Ref<engine::Texture2D> m_texture;  // the glyphs
    int32_t m_rebuilds = 0;
};

}  // namespace tarvix::uikit
