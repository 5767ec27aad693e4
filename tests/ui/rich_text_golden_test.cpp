// What rich text shows, one picture per tag, drawn by the test rasterizer with the built-in font
// (DejaVu Sans through FreeType) and compared with tests/ui/golden.
#include <gtest/gtest.h>

#include "platform/engine/assets/Sprite.hpp"
#include "platform/uikit/BuiltInFonts.hpp"
#include "platform/uikit/support/Rasterizer.hpp"
#include "platform/uikit/support/UiFixture.hpp"
#include "ui/richtext/QyvRichText.hpp"
#include "ui/richtext/RichTextScripting.hpp"

namespace tarvix::ui {
namespace {

// The name has two uses: it becomes the suffix of the generated test's name and, after "rich_",
// the name of the golden picture. It must therefore be unique in the list and hold just letters,
// digits or underscores, which is what gtest accepts.
struct GoldenCase {
    std::string name;
    std::string markup;
};

// 12 x 12: red grows to the right, green upwards.
core::Ref<engine::Sprite> IconSprite() {
    // The channels stay inside a byte: at the last column or row they reach 40 + 11 * 18 = 238.
    auto texture = core::MakeRef<engine::Texture2D>(12, 12, "icon");
    for (int y = 0; y < 12; ++y)
        for (int x = 0; x < 12; ++x)
            texture->SetPixel(x, y, {uint8_t(40 + x * 18), uint8_t(40 + y * 18), 200, 255});
    return engine::Sprite::Create(texture, {0, 0, 12, 12});
}

class RichTextGoldenTest : public uikit::uitest::UiFixture, public ::testing::WithParamInterface<GoldenCase> {
protected:
    void SetUp() override {
        // The size is set before the base SetUp() runs and is used again in the test for the
        // rasterizer.
        screenWidth = 120;
        screenHeight = 36;
        UiFixture::SetUp();
        canvas = MakeCanvas();
        icon = IconSprite();
        // The font and the delegate are static, so they are shared by every QyvRichText and
        // outlive one test unless TearDown() resets them.
        QyvRichText::Statics::m_Font = core::Ref<engine::Font>(uikit::BuiltInFonts::Get("Arial.ttf"));
        // Every key and type gets the same icon, so the image case does not depend on a file. The
        // function captures this, so it must not be called once the fixture is gone.
        QyvRichText::Statics::assetDelegate = ZyfDelegateUtil::AssetDelegate::FromFunction(
            [this](std::string, const core::Type*) { return core::Ref<engine::EngineObject>(icon); });
    }
    void TearDown() override {
        ResetRichTextStatics();
        UiFixture::TearDown();
    }

    core::Ref<uikit::Canvas> canvas;
    core::Ref<engine::Sprite> icon;
};

TEST_P(RichTextGoldenTest, DrawsTheTag) {
    ASSERT_NE(QyvRichText::Statics::m_Font, nullptr) << "the built-in font is missing";
    auto text = Make<QyvRichText>(*canvas, "rich", {}, {112, 30});
    text->SetFontSize(18);
    text->SetOffCharX(1);
    text->SetLineHeght(24);
    text->SetColor({1, 1, 1, 1});
    text->SetAlignment(4);  // middle centre
    text->SetText(GetParam().markup);
    for (int frame = 0; frame < 3; ++frame) {  // laid out, built, asset children made and built
        // A step of 1/64 is exact in binary, so the three frames add up to the same time on each
        // run.
        clock->Advance(1.0 / 64);
        engine::FrameLoop::Step();
    }
    uikit::uitest::Rasterizer picture(screenWidth, screenHeight);
    picture.DrawCanvases();
    EXPECT_TRUE(uikit::uitest::MatchesGolden(picture, "rich_" + GetParam().name, 2, "tests/ui/golden"));
}

// In most cases plain text follows the tagged part, so the picture also shows where the effect
// ends. The gradient argument is two colours of eight digits, ffff00ff for the top and 0040ffff
// for the bottom. The image case asks for 18 x 18, so the 12 x 12 icon is also scaled.
INSTANTIATE_TEST_SUITE_P(
    Tags, RichTextGoldenTest,
    ::testing::Values(GoldenCase{"colour", "<color=#ff4040>Red</color> ok"},
                      GoldenCase{"gradient", "<color=#ffff00ff0040ffff>Gradient</color>"},
                      GoldenCase{"underline", "<u>Under</u> no"}, GoldenCase{"strike", "<d>Strike</d> no"},
                      GoldenCase{"bold", "<b>Bold</b> thin"}, GoldenCase{"italic", "<i>Italic</i> up"},
                      GoldenCase{"size", "a<size=28>Big</size>b"},
                      GoldenCase{"image", "an<res=ui,icon,18,18>icon"},
                      GoldenCase{"link", "<url=shop><color=#40a0ff>shop</color></url> now"}),
    [](const ::testing::TestParamInfo<GoldenCase>& info) { return info.param.name; });

}  // namespace
}  // namespace tarvix::ui
