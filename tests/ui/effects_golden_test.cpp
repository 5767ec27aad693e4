// What the effects show, drawn by the toolkit's test rasterizer and compared with golden pictures:
// WordArt, the gradient, the mirror, the polygon and ring, and a hole image over a mask.
#include <gmock/gmock.h>

#include "effects_fixture.hpp"
#include "platform/uikit/Image.hpp"
#include "platform/uikit/support/Rasterizer.hpp"
#include "ui/effects/Hole.hpp"
#include "ui/effects/HoleImage.hpp"
#include "ui/effects/UIGradient.hpp"
#include "ui/effects/UIImageMirror.hpp"
#include "ui/effects/UIPolygon.hpp"
#include "ui/effects/WordArt.hpp"

namespace tarvix::ui {
namespace {

using core::Color32;
using uikit::uitest::MatchesGolden;
using uikit::uitest::Rasterizer;

// 16 x 16: red grows to the right, green upwards.
core::Ref<engine::Sprite> RampSprite() {
    // The largest channel value is 15 * 16 = 240, so the narrowing to a byte loses nothing. No two
    // texels share a colour, so a shifted or flipped copy shows up in a pixel comparison.
    auto texture = core::MakeRef<engine::Texture2D>(16, 16, "ramp");
    for (int y = 0; y < 16; ++y)
        for (int x = 0; x < 16; ++x) texture->SetPixel(x, y, {uint8_t(x * 16), uint8_t(y * 16), 64, 255});
    return engine::Sprite::Create(texture, {0, 0, 16, 16});
}

class EffectsGoldenTest : public testing::EffectsFixture {
protected:
    void SetUp() override {
        // The size is set before the base set-up, which makes the canvas; the positions in these
        // tests rely on a 96 x 64 screen with its centre at (48, 32).
        screenWidth = 96;
        screenHeight = 64;
        EffectsFixture::SetUp();
    }
    Rasterizer Draw() {
        // The frame step comes first so that pending layout and mesh changes are in place when the
        // canvases are rasterized.
        engine::FrameLoop::Step();
        Rasterizer picture(screenWidth, screenHeight);
        picture.DrawCanvases();
        return picture;
    }
};

TEST_F(EffectsGoldenTest, WordArtSpacesOutlinesAndShadesTheText) {
    auto text = Make<uikit::Text>(*canvas, "text", {0, 0}, {88, 56});
    text->SetFont(font);
    text->SetFontSize(16);
    text->SetText("Ab\ncd");
    // The effect goes on the text's own object, since it reworks the mesh that the text produces
    // there. Two lines of text make the spacing between glyphs and the gradient visible together.
    auto art = text->GetGameObject()->AddComponent<WordArt>();
    art->textSpacing = 4;
    art->GradientTopColor = {255, 240, 0, 255};
    art->GradientBottomColor = {255, 40, 0, 255};
    art->SetHalfSampleCountX(2);
    art->SetHalfSampleCountY(2);
    art->outlineCount = 2;
    art->SetEffectColor({0, 0, 1, 1});
    art->SetEffectDistance({2, 2});
    art->guangyun = {0.2f, 0.8f, 1, 0.5f};
    EXPECT_TRUE(MatchesGolden(Draw(), "effects_wordart"));
}

TEST_F(EffectsGoldenTest, TheGradientRunsFromTheBottomColourToTheTopColour) {
    auto bar = Make<uikit::Image>(*canvas, "bar", {}, {80, 48});
    bar->GetGameObject()->AddComponent<UIGradient>()->SetNewColor({255, 0, 0, 255}, {0, 0, 255, 255});
    Rasterizer picture = Draw();
    // Pixel rows count from the top. The bar is 48 high around row 32, so it covers rows 8 to 56.
    // Row 9 has its centre 1.5 rows below the edge, which leaves red at about 255 * (1 - 1.5 / 48)
    // = 247; hence a bound of 240 and not an exact 255.
    EXPECT_GT(picture.Pixel(48, 9).r, 240);   // top row: red
    EXPECT_GT(picture.Pixel(48, 54).b, 240);  // bottom row: blue
    EXPECT_TRUE(MatchesGolden(picture, "effects_gradient"));
}

TEST_F(EffectsGoldenTest, TheMirrorContinuesTheImageWithoutASeam) {
    auto image = Make<uikit::Image>(*canvas, "image", {-24, 0}, {32, 40});  // x 8..40
    image->SetSprite(RampSprite());
    image->GetGameObject()->AddComponent<UIImageMirror>();
    Rasterizer picture = Draw();
    // The seam lies at x 40, so columns 39 - k and 40 + k are equally far from it: 39 pairs with
    // 40, and 36 with 43. The rows stay inside the image, which covers 12 to 52.
    for (int y = 14; y < 50; y += 5)
        for (int k = 0; k < 4; ++k)
            EXPECT_EQ(picture.Pixel(39 - k, y), picture.Pixel(40 + k, y)) << "row " << y << ", " << k;
    EXPECT_NE(picture.Pixel(71, 30), Color32(0, 0, 0, 255));  // the reflection reaches x 72
    EXPECT_EQ(picture.Pixel(73, 30), Color32(0, 0, 0, 255));
    EXPECT_TRUE(MatchesGolden(picture, "effects_mirror"));
}

TEST_F(EffectsGoldenTest, APolygonFillsAndARingLeavesItsMiddleOpen) {
    auto hexagon = Make<UIPolygon>(*canvas, "hexagon", {-24, 0}, {44, 44});
    hexagon->SetColor({1, 0.6f, 0, 1});
    hexagon->DrawPolygon(6);
    auto ring = Make<UIPolygon>(*canvas, "ring", {24, 0}, {44, 44});
    ring->SetColor({0, 0.8f, 0.4f, 1});
    ring->fill = false;
    ring->thickness = 6;
    // Four sides take five distances: one for each corner and a last one that closes the outline,
    // here equal to the first. The alternating 1 and 0.6 make a diamond.
    ring->DrawPolygon(
        4, core::MakeRef<UIPolygon::Distances>(std::initializer_list<float>{1, 0.6f, 1, 0.6f, 1}), 45);
    // The polygon takes its size from its rectangle once a frame, so this extra step settles the
    // size before Draw steps and rasterizes.
    engine::FrameLoop::Step();  // sizes from the rectangles
    Rasterizer picture = Draw();
    EXPECT_NE(picture.Pixel(24, 32), Color32(0, 0, 0, 255));  // the hexagon's middle
    EXPECT_EQ(picture.Pixel(72, 32), Color32(0, 0, 0, 255));  // the ring's middle
    EXPECT_TRUE(MatchesGolden(picture, "effects_polygon"));
}

TEST_F(EffectsGoldenTest, AHoleImageDrawsOnlyOutsideTheMaskAboveIt) {
    auto backdrop = Make<uikit::Image>(*canvas, "backdrop", {}, {96, 64});
    backdrop->SetSprite(RampSprite());
    auto window = Make<uikit::Image>(*canvas, "window", {8, 4}, {32, 24});  // x 40..72, y from the top 16..40
    // The window's own picture is hidden; otherwise it would cover the backdrop inside the hole.
    window->GetGameObject()->AddComponent<Hole>()->SetShowMaskGraphic(false);
    // The offset undoes the window's (8, 4), so the veil is centred on the screen and covers it
    // although it is a child of the small window.
    auto veil = Make<HoleImage>(*window, "veil", {-8, -4}, {96, 64});
    veil->SetColor({0.1f, 0.1f, 0.2f, 0.8f});
    Rasterizer picture = Draw();
    // The second picture is the same scene with the veil switched off. It serves as the reference,
    // so the checks need no colour worked out by hand.
    Rasterizer bare(screenWidth, screenHeight);
    veil->GetGameObject()->SetActive(false);
    engine::FrameLoop::Step();
    bare.DrawCanvases();
    EXPECT_EQ(picture.Pixel(56, 28), bare.Pixel(56, 28));  // inside the hole: the backdrop
    EXPECT_NE(picture.Pixel(20, 28), bare.Pixel(20, 28));  // outside: veiled
    veil->GetGameObject()->SetActive(true);
    EXPECT_TRUE(MatchesGolden(picture, "effects_hole_image"));
}

}  // namespace
}  // namespace tarvix::ui
