// Fonts: glyph metrics of the fixed-metric and the FreeType fonts, the growing atlas and its notice.
#include <gmock/gmock.h>

#include <fstream>

#include "platform/core/Exception.hpp"
#include "platform/uikit/BuiltInFonts.hpp"
#include "platform/uikit/FixedMetricFont.hpp"
#include "platform/uikit/FreeTypeFont.hpp"
#include "platform/uikit/support/UiFixture.hpp"

namespace tarvix::uikit {
namespace {

using engine::CharacterInfo;
using engine::FontStyle;

class FontTest : public uitest::UiFixture {};

TEST_F(FontTest, AGlyphIsFoundOnlyAfterItWasRequested) {
    auto made = core::MakeRef<FixedMetricFont>("fixed", 20);
    FixedMetricFont& font = *made;
    CharacterInfo info;
    EXPECT_FALSE(font.GetCharacterInfo(U'x', info));
    font.RequestCharacters(u"x");
    ASSERT_TRUE(font.GetCharacterInfo(U'x', info));
    EXPECT_FALSE(font.GetCharacterInfo(U'x', info, 21));  // another size is another glyph
    EXPECT_FALSE(font.GetCharacterInfo(U'x', info, 20, FontStyle::Bold));
    // These numbers come from the first lookup: the two failed ones since then were given the same
    // `info` and left it as it was. At size 20 the glyph is 20/2 = 10 wide, advances one more, and
    // reaches from 4 below the baseline to 16 above it.
    EXPECT_EQ(info.advance, 11);
    EXPECT_EQ(info.minX, 0);
    EXPECT_EQ(info.maxX, 10);
    EXPECT_EQ(info.minY, -4);
    EXPECT_EQ(info.maxY, 16);
    // Corners on the texture's pixel grid, the top above the bottom.
    float side = static_cast<float>(font.GetTexture()->Width());
    // Texture coordinates times the side give pixels, so the glyph covers 10 x 20 texels, the same
    // as its metrics.
    EXPECT_FLOAT_EQ((info.uvTopRight.x - info.uvTopLeft.x) * side, 10);
    EXPECT_FLOAT_EQ((info.uvTopLeft.y - info.uvBottomLeft.y) * side, 20);
    EXPECT_EQ(info.uvBottomRight.y, info.uvBottomLeft.y);
}

TEST_F(FontTest, TheAtlasGrowsKeepsEveryGlyphAndTellsOnce) {
    auto made = core::MakeRef<FixedMetricFont>("fixed", 12);
    FixedMetricFont& font = *made;
    std::vector<engine::Font*> notices;
    auto listener =
        engine::Font::TextureRebuilt().AddListener([&](engine::Font* which) { notices.push_back(which); });
    font.RequestCharacters(u"ab");
    EXPECT_TRUE(notices.empty());
    EXPECT_EQ(font.GetTexture()->Width(), 64);
    CharacterInfo a;
    ASSERT_TRUE(font.GetCharacterInfo(U'a', a));
    std::u16string many;
    // At size 40 a glyph is 20 x 40 pixels, so 26 of them need 20800, while the 64 x 64 atlas has
    // 4096: it has to grow.
    for (char16_t c = u'A'; c <= u'Z'; ++c) many += c;
    font.RequestCharacters(many, 40);
    // Exactly one notice for the whole request, however much room it needed.
    EXPECT_THAT(notices, ::testing::ElementsAre(&font));
    EXPECT_GT(font.GetTexture()->Width(), 64);
    CharacterInfo moved;
    ASSERT_TRUE(font.GetCharacterInfo(U'a', moved));
    // Coordinates are fractions of the side, so those read before the growth no longer point at
    // the glyph. Users of a font have to read them again after the notice.
    EXPECT_NE(moved.uvTopLeft, a.uvTopLeft);
    // The glyph's pixels moved with it: the bottom-left texel of the "L" is opaque, the top-right clear.
    auto* texture = static_cast<engine::Texture2D*>(font.GetTexture());
    auto side = static_cast<float>(texture->Width());
    EXPECT_EQ(texture->GetPixel(int(moved.uvBottomLeft.x * side), int(moved.uvBottomLeft.y * side)).a, 255);
    // The top-right corner lies just past the glyph, so 1 is taken off to get its last texel.
    EXPECT_EQ(texture->GetPixel(int(moved.uvTopRight.x * side) - 1, int(moved.uvTopRight.y * side) - 1).a, 0);
    // The event is static and the listener writes to this test's local `notices`, so it has to be
    // removed before they go out of scope.
    engine::Font::TextureRebuilt().RemoveListener(*listener);
}

TEST_F(FontTest, TheBuiltInFontDrawsDejaVuSansInFourStyles) {
    engine::Font* font = BuiltInFonts::Get("Arial.ttf");
    ASSERT_NE(font, nullptr);
    // Asking again gives the same font object, and an unknown name gives null and doesn't throw.
    EXPECT_EQ(BuiltInFonts::Get("Arial.ttf"), font);
    EXPECT_EQ(BuiltInFonts::Get("Missing.ttf"), nullptr);
    std::vector<int32_t> widths;
    for (FontStyle style :
         {FontStyle::Normal, FontStyle::Bold, FontStyle::Italic, FontStyle::BoldAndItalic}) {
        font->RequestCharacters(u"Mg", 32, style);
        CharacterInfo m, g;
        ASSERT_TRUE(font->GetCharacterInfo(U'M', m, 32, style));
        ASSERT_TRUE(font->GetCharacterInfo(U'g', g, 32, style));
        EXPECT_GT(m.maxY, 20);
        EXPECT_LT(g.minY, 0);  // the descender reaches below the baseline
        widths.push_back(m.advance);
    }
    // `widths` follows the order of the styles in the loop: 0 is normal, 1 is bold.
    EXPECT_GT(widths[1], widths[0]);  // bold is wider
    EXPECT_GT(font->LineHeight(32), font->Ascent(32));
    CharacterInfo missing;
    font->RequestCharacters(u"\u4E00", 32);  // no CJK in DejaVu Sans
    // Asking for a character the font doesn't have is no error; its lookup just stays false, so
    // callers must check the result.
    EXPECT_FALSE(font->GetCharacterInfo(U'\u4E00', missing, 32));
}

TEST_F(FontTest, AMissingOrBrokenFontFileIsAClearError) {
    std::filesystem::path bad = std::filesystem::temp_directory_path() / "tarvix_not_a_font.ttf";
    { std::ofstream(bad) << "not a font"; }
    // Unlike BuiltInFonts::Get with an unknown name, Open throws when it can't give a font, both
    // for a path that doesn't exist and for a file that isn't a font.
    EXPECT_THROW(FreeTypeFont::Open("none", {"/no/such/font.ttf"}), core::Exception);
    EXPECT_THROW(FreeTypeFont::Open("bad", {bad}), core::Exception);
    std::filesystem::remove(bad);
}

}  // namespace
}  // namespace tarvix::uikit
