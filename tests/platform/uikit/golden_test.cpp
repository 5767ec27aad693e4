// What the UI shows, drawn by the test rasterizer and compared with golden pictures: simple and sliced
// images, masked images and shadowed text.
#include <gmock/gmock.h>

#include "platform/uikit/BuiltInFonts.hpp"
#include "platform/uikit/Image.hpp"
#include "platform/uikit/Mask.hpp"
#include "platform/uikit/RectMask.hpp"
#include "platform/uikit/ShadowEffect.hpp"
#include "platform/uikit/Text.hpp"
#include "platform/uikit/support/Rasterizer.hpp"
#include "platform/uikit/support/UiFixture.hpp"

namespace tarvix::uikit {
namespace {

using core::Color32;
using uitest::MatchesGolden;
using uitest::Rasterizer;

// 16 x 16: red grows to the right, green upwards; the top-right texel is white.
core::Ref<engine::Sprite> GradientSprite() {
    auto texture = core::MakeRef<engine::Texture2D>(16, 16, "gradient");
    for (int y = 0; y < 16; ++y)
        for (int x = 0; x < 16; ++x) texture->SetPixel(x, y, {uint8_t(x * 16), uint8_t(y * 16), 64, 255});
    texture->SetPixel(15, 15, {255, 255, 255, 255});
    return engine::Sprite::Create(texture, {0, 0, 16, 16});
}

// 12 x 12 with a 4-pixel blue border, a green middle, a yellow top-left and a red bottom-right corner.
core::Ref<engine::Sprite> FramedSprite() {
    auto texture = core::MakeRef<engine::Texture2D>(12, 12, "framed");
    for (int y = 0; y < 12; ++y) {
        for (int x = 0; x < 12; ++x) {
            bool middle = x >= 4 && x < 8 && y >= 4 && y < 8;
            Color32 colour = middle ? Color32(0, 200, 0, 255) : Color32(40, 40, 220, 255);
            if (x < 4 && y >= 8) colour = {240, 220, 0, 255};
            if (x >= 8 && y < 4) colour = {220, 0, 0, 255};
            texture->SetPixel(x, y, colour);
        }
    }
    auto sprite = engine::Sprite::Create(texture, {0, 0, 12, 12});
    sprite->SetBorder({4, 4, 4, 4});
    return sprite;
}

class GoldenTest : public uitest::UiFixture {
protected:
    void SetUp() override {
        screenWidth = 96;
        screenHeight = 64;
        UiFixture::SetUp();
        canvas = MakeCanvas();
    }
    Rasterizer Draw() {
        engine::FrameLoop::Step();
        Rasterizer picture(screenWidth, screenHeight);
        picture.DrawCanvases();
        return picture;
    }
    core::Ref<Canvas> canvas;
};

TEST_F(GoldenTest, ASimpleImageStretchesItsSpriteTheRightWayUp) {
    auto image = Make<Image>(*canvas, "image", {-16, 0}, {48, 48});
    image->SetSprite(GradientSprite());
    auto veil = Make<Image>(*canvas, "veil", {16, -8}, {40, 24});  // half-transparent, on top
    veil->SetColor({1, 1, 1, 0.5f});
    Rasterizer picture = Draw();
    // The image spans x 8..56 and y (from the top) 8..56: dark at the bottom left, white top right.
    EXPECT_EQ(picture.Pixel(8, 55), Color32(0, 0, 64, 255));
    EXPECT_EQ(picture.Pixel(55, 8), Color32(255, 255, 255, 255));
    EXPECT_GT(picture.Pixel(50, 30).r, picture.Pixel(12, 30).r);
    EXPECT_EQ(picture.Pixel(80, 40), Color32(128, 128, 128, 255));  // the veil over black
    EXPECT_TRUE(MatchesGolden(picture, "image_simple"));
}

TEST_F(GoldenTest, ASlicedImageKeepsItsCornersUnstretched) {
    auto image = Make<Image>(*canvas, "image", {}, {80, 48});
    image->SetSprite(FramedSprite());
    image->SetType(ImageType::Sliced);
    Rasterizer picture = Draw();
    // Spans x 8..88, y 8..56; the corners stay 4 pixels.
    EXPECT_EQ(picture.Pixel(9, 9), Color32(240, 220, 0, 255));
    EXPECT_EQ(picture.Pixel(13, 9), Color32(40, 40, 220, 255));
    EXPECT_EQ(picture.Pixel(86, 54), Color32(220, 0, 0, 255));
    EXPECT_EQ(picture.Pixel(48, 32), Color32(0, 200, 0, 255));
    EXPECT_TRUE(MatchesGolden(picture, "image_sliced"));
}

TEST_F(GoldenTest, MasksLimitTheImagesBelowThem) {
    // Left: a stencil mask whose own graphic is hidden, holding a wider image and a nested mask.
    auto window = Make<Image>(*canvas, "window", {-24, 0}, {32, 40});
    window->GetGameObject()->AddComponent<Mask>()->SetShowMaskGraphic(false);
    auto wide = Make<Image>(*window, "wide", {}, {80, 56});
    wide->SetSprite(GradientSprite());
    auto inner = Make<Image>(*window, "inner", {8, 8}, {40, 8});
    inner->SetColor({1, 1, 0, 1});
    inner->GetGameObject()->AddComponent<Mask>();
    Make<Image>(*inner, "bar", {}, {8, 40})->SetColor({1, 0, 1, 1});
    // After the masked group: outside every mask again.
    Make<Image>(*canvas, "after", {-24, -24}, {48, 8})->SetColor({0, 1, 1, 1});
    // Right: a rectangle mask.
    auto clip = Make<Image>(*canvas, "clip", {28, 0}, {24, 24});
    clip->SetColor({0.3f, 0.3f, 0.3f, 1});
    clip->GetGameObject()->AddComponent<RectMask>();
    Make<Image>(*clip, "clipped", {8, 8}, {24, 24})->SetColor({1, 0.5f, 0, 1});
    Rasterizer picture = Draw();
    EXPECT_EQ(picture.Pixel(5, 32), Color32(0, 0, 0, 255));       // the wide image outside the window
    EXPECT_NE(picture.Pixel(10, 32), Color32(0, 0, 0, 255));      // inside it
    EXPECT_EQ(picture.Pixel(28, 24), Color32(255, 0, 255, 255));  // the bar inside the inner mask
    EXPECT_NE(picture.Pixel(28, 14), Color32(255, 0, 255, 255));  // the bar outside it
    EXPECT_EQ(picture.Pixel(2, 57), Color32(0, 255, 255, 255));   // drawn plainly after the masks
    EXPECT_EQ(picture.Pixel(85, 24), Color32(255, 128, 0, 255));
    EXPECT_EQ(picture.Pixel(88, 22), Color32(0, 0, 0, 255));  // clipped at the rectangle's edge
    EXPECT_TRUE(MatchesGolden(picture, "image_masked"));
}

TEST_F(GoldenTest, ShadowedTextSitsOnItsBaselines) {
    engine::Font* font = BuiltInFonts::Get("Arial.ttf");
    ASSERT_NE(font, nullptr);
    auto text = Make<Text>(*canvas, "text", {}, {88, 56});
    text->SetFont(core::Ref<engine::Font>(font));
    text->SetFontSize(20);
    text->SetText("Tg\nyes");
    auto shadow = text->GetGameObject()->AddComponent<ShadowEffect>();
    shadow->SetEffectColor({1, 0, 0, 1});
    shadow->SetEffectDistance({2, -2});
    Rasterizer picture = Draw();
    EXPECT_TRUE(MatchesGolden(picture, "text_shadowed", 8));
}

}  // namespace
}  // namespace tarvix::uikit
