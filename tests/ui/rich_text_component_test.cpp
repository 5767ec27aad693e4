// The rich-text components: the cut to maxChars, the property limits, long presses and clicks, the
// inline assets through the provider with the reference height, the twin's own statics, and the
// line records at destruction.
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "platform/engine/Camera.hpp"
#include "platform/engine/assets/Sprite.hpp"
#include "platform/uikit/FixedMetricFont.hpp"
#include "platform/uikit/RectTransformUtility.hpp"
#include "platform/uikit/support/UiFixture.hpp"
#include "shell/boot/BootPorts.hpp"
#include "ui/richtext/LuaRichText.hpp"
#include "ui/richtext/RichTextScripting.hpp"
#include "ui/richtext/ZyfAssetIdentify.hpp"
#include "ui/richtext/ZyfRichText.hpp"

namespace tarvix::ui {
namespace {

using Asset = core::Ref<engine::EngineObject>;

// The rectangle must lie within the 64 x 64 texture. Tests depend on the proportions of the
// sprite, since inline assets are scaled from them.
core::Ref<engine::Sprite> SpriteOf(float width, float height) {
    auto texture = core::MakeRef<engine::Texture2D>(64, 64, "emotes");
    return engine::Sprite::Create(texture, {0, 0, width, height});
}

// Each test gets a canvas, a fixed-metric font and a provider that logs what it is asked for and
// what is given back, so tests can compare the two logs. QyvRichText and ZyfRichText keep separate
// statics: both get the font here, but the provider is set for QyvRichText alone, and a test of
// the twin has to install its own.
class RichTextComponentTest : public uikit::uitest::UiFixture {
protected:
    void SetUp() override {
        UiFixture::SetUp();
        font = core::MakeRef<uikit::FixedMetricFont>();
        sprite = SpriteOf(60, 40);
        canvas = MakeCanvas();
        QyvRichText::Statics::m_Font = font;
        ZyfRichText::Statics::m_Font = font;
        QyvRichText::Statics::assetDelegate = ZyfDelegateUtil::AssetDelegate::FromFunction(
            [this](std::string key, const core::Type* type) -> Asset {
                // The key is logged before the answer is chosen, so requests that get null show up
                // in the list too. Sprites are the one type this provider can supply.
                asked.push_back(key);
                return type == &engine::Sprite::StaticType() ? Asset(sprite) : Asset();
            });
        QyvRichText::Statics::releaseDelegate = ZyfDelegateUtil::AssetDelegate::FromFunction(
            [this](std::string key, const core::Type* type) -> Asset {
                // A release that passes a type would be logged with a suffix. Tests that compare
                // the log with bare keys therefore also check that the type is null on release.
                released.push_back(key + (type ? ":typed" : ""));
                return nullptr;
            });
    }
    void TearDown() override {
        // The delegates capture this fixture and the statics outlive it, so they are cleared
        // first. Clearing them also keeps one test's fonts, formats and pools from reaching the
        // next.
        ResetRichTextStatics();
        UiFixture::TearDown();
    }
    template <class T = QyvRichText>
    core::Ref<T> MakeText(core::Vector2 size = {400, 200}) {
        return Make<T>(*canvas, "rich", {}, size);
    }
    void Frames(int count) {
        for (int i = 0; i < count; ++i) {
            // A step of 1/64 s is exact in binary, so 64 frames add up to exactly 1 s without
            // rounding. The long-press test needs that to stand right on the limit.
            clock->Advance(1.0 / 64);
            engine::FrameLoop::Step();
        }
    }
    // The camera "UICamera" that the canvas draws with and clicks are converted by.
    engine::Camera& UseUICamera() {
        auto eye = core::MakeRef<engine::GameObject>("UICamera");
        auto camera = eye->AddComponent<engine::Camera>();
        camera->SetOrthographic(true);
        canvas->SetRenderMode(uikit::RenderMode::ScreenSpaceCamera);
        canvas->SetWorldCamera(camera.get());
        return *camera;
    }
    // The screen point of a local point of `text` (the canvas does not scale).
    core::Vector2 ScreenPoint(engine::Camera& camera, QyvRichText& text, core::Vector2 local) {
        // The canvas is refreshed first so that the text's position is current. Adding the local
        // offset directly is valid because one canvas unit is one pixel and the text is not
        // rotated.
        canvas->Refresh();
        return uikit::RectTransformUtility::WorldToScreenPoint(&camera, text.Rect()->Position()) + local;
    }
    // Counts the calls of the three handlers.
    void Count(QyvRichText& text) {
        text.onLinkClick =
            ZyfDelegateUtil::StringDelegate::FromFunction([this](std::string arg) { links.push_back(arg); });
        text.onClick = ZyfDelegateUtil::ClickDelegate::FromFunction([this] { ++clicks; });
        text.onLongPress = ZyfDelegateUtil::LongPressDelegate::FromFunction([this] { ++longPresses; });
    }

    core::Ref<uikit::FixedMetricFont> font;
    core::Ref<uikit::Canvas> canvas;
    core::Ref<engine::Sprite> sprite;
    std::vector<std::string> asked, released, links;
    int clicks = 0, longPresses = 0;
};

// The limit counts UTF-16 units, and the parser adds one for the final line break. With 999
// letters before the emoji, a cut at 1000 would fall inside the pair, so the whole pair goes and
// 999 + 1 = 1000 units remain. With 998 letters the pair just fits, which gives 1000 + 1 = 1001. A
// negative limit is stored as 0 and leaves the line break alone.
TEST_F(RichTextComponentTest, TheTextIsCutToMaxCharsWithoutSplittingASurrogatePair) {
    struct Case {
        std::string text;
        int32_t maxChars;
        size_t parsedUnits;  // with the final line break
    };
    const std::string emoji = "\xF0\x9F\x98\x80";  // two units
    for (const Case& c :
         {Case{std::string(1200, 'a'), 1000, 1001}, Case{std::string(999, 'a') + emoji + "b", 1000, 1000},
          Case{std::string(998, 'a') + emoji + "b", 1000, 1001}, Case{"abc", -5, 1}}) {
        auto text = MakeText();
        text->SetMaxChars(c.maxChars);
        text->SetText(c.text);
        EXPECT_EQ(text->TextParser().Result().text.size(), c.parsedUnits) << c.text.size();
        EXPECT_EQ(text->GetMaxChars(), std::max(c.maxChars, 0));
    }
    auto empty = MakeText();
    empty->SetMaxChars(-5);
    empty->SetText("abc");
    empty->Rebuild();
    // The line break that remains after cutting everything draws nothing, so the mesh is empty.
    EXPECT_EQ(empty->Mesh().VertexCount(), 0);
}

TEST_F(RichTextComponentTest, AFontSizeBelowTwoBecomesOne) {
    auto text = MakeText();
    for (auto [given, stored] : {std::pair{1, 1}, std::pair{0, 1}, std::pair{-3, 1}, std::pair{2, 2}}) {
        text->SetFontSize(given);
        EXPECT_EQ(text->GetFontSize(), stored);
    }
}

TEST_F(RichTextComponentTest, APressHeldLongerThanASecondIsALongPressAndNoClick) {
    engine::Camera& camera = UseUICamera();
    auto text = MakeText();
    Count(*text);
    text->SetText("ab");
    Frames(1);
    uikit::PointerEventData data;
    data.position = ScreenPoint(camera, *text, {});
    text->OnPointerDown(&data);
    // A press of exactly 1 s is still a click, as the hold must exceed the limit. The second
    // press, at 65 frames or about 1.016 s, passes it.
    Frames(64);  // exactly 1.0 s
    EXPECT_EQ(longPresses, 0);
    text->OnPointerUp(&data);
    text->OnPointerClick(&data);
    EXPECT_EQ(clicks, 1);
    text->OnPointerDown(&data);
    Frames(65);
    EXPECT_EQ(longPresses, 1);
    // Holding on does not fire again: one press gives at most one long press. The click that
    // follows the release is then dropped, so the count stays at 1.
    Frames(10);
    EXPECT_EQ(longPresses, 1);
    text->OnPointerUp(&data);
    text->OnPointerClick(&data);
    EXPECT_EQ(clicks, 1);
}

TEST_F(RichTextComponentTest, AClickOnALinkCallsOnlyTheLinkHandler) {
    engine::Camera& camera = UseUICamera();
    auto text = MakeText();
    Count(*text);
    text->SetText("<url=shop>ab</url> cd");  // the link spans local x -200 .. -162, y 60 .. 87
    uikit::PointerEventData data;
    // The point (-190, 70) lies inside the link's box, while the text's centre, used next, lies
    // outside it and goes to onClick.
    data.position = ScreenPoint(camera, *text, {-190, 70});
    text->OnPointerClick(&data);
    data.position = ScreenPoint(camera, *text, {});
    text->OnPointerClick(&data);
    EXPECT_EQ(links, std::vector<std::string>{"shop"});
    EXPECT_EQ(clicks, 1);
    text->onLinkClick = nullptr;  // without a link handler nothing is called
    // The position is still the centre, off the link, so a missing link handler silences the plain
    // click handler as well.
    text->OnPointerClick(&data);
    EXPECT_EQ(clicks, 1);
    // A null event must be accepted without a crash; there is no result to check.
    text->OnPointerClick(nullptr);
}

TEST_F(RichTextComponentTest, AReferenceChildSetsTheHeightOfInlineAssets) {
    auto text = MakeText();
    auto reference = core::MakeRef<engine::GameObject>("ZyfRichTextRefHeightGo");
    reference->AddComponent<engine::RectTransform>()->SetSizeDelta({10, 30});
    // The child must be attached before the text is set, because the asset sizes are fixed while
    // the text is parsed: they are checked below before any frame has run.
    reference->GetTransform()->SetParent(text->GetTransform(), false);
    text->SetText("a<emote=5>b");
    const auto& assets = text->AssetDataDict();
    ASSERT_EQ(assets.size(), 1u);
    const auto& asset = assets.at("Assets/QyvRichText/Atlas/i5.png");
    // The sprite is 60 x 40 and the reference 30 high, so the scale is 30 / 40 and the width
    // becomes 45. The reference's own width of 10 plays no part.
    EXPECT_EQ(asset.width, 45);
    EXPECT_EQ(asset.height, 30);
    Frames(2);  // built by the canvas, children made after it
    auto children = text->GetGameObject()->GetComponentsInChildren(ZyfAssetIdentify::StaticType());
    ASSERT_EQ(children.size(), 1u);
    auto* rect = static_cast<engine::RectTransform*>(children[0]->GetTransform());
    EXPECT_EQ(rect->SizeDelta(), core::Vector2(45, 30));
    // The text starts at its left edge, -200. The letter "a" takes 23, and half of the 45 wide
    // asset leads to its centre.
    EXPECT_EQ(rect->LocalPosition().x, -200 + 23 + 22.5f);
}

TEST_F(RichTextComponentTest, TheSameEmoteIsAskedForAgainAfterItsKeyWasReleased) {
    auto text = MakeText();
    text->SetText("<emote=5>");
    // Setting the text gives back the old keys and asks for all the new ones, even one that was in
    // use before. The emote "abc" is not a number and asks for nothing, so two keys are held, and
    // destroying the object raises the releases from one to three.
    text->SetText("<emote=5><emote=abc><res=ui,icon>");
    EXPECT_EQ(asked, (std::vector<std::string>{"Assets/QyvRichText/Atlas/i5.png",
                                               "Assets/QyvRichText/Atlas/i5.png", "ui,icon"}));
    EXPECT_EQ(released, std::vector<std::string>{"Assets/QyvRichText/Atlas/i5.png"});
    EXPECT_EQ(text->m_AssetPathList->Count(), 2);
    engine::EngineObject::DestroyImmediate(text->GetGameObject());
    EXPECT_EQ(released.size(), 3u);
}

// The release handler is a script: it may set the text again, which releases and asks anew while
// the first release walk runs.
TEST_F(RichTextComponentTest, AReleaseHandlerThatSetsTheTextAgainLeavesTheKeysWhole) {
    auto text = MakeText();
    text->SetText("<emote=5><res=ui,icon>");
    bool reentered = false;
    QyvRichText::Statics::releaseDelegate = ZyfDelegateUtil::AssetDelegate::FromFunction(
        [&](std::string key, const core::Type*) -> Asset {
            released.push_back(key);
            // The flag lets the handler set the text just once; otherwise each later release would
            // set it again.
            if (!reentered) {
                reentered = true;
                text->SetText("<emote=7>");
            }
            return nullptr;
        });
    text->SetText("plain");
    // The inner call replaces the key list while the outer walk is between its two keys. The walk
    // must still reach "ui,icon", must not repeat the first key, and must not give back the key
    // for emote 7, which was asked for in the meantime.
    EXPECT_EQ(released, (std::vector<std::string>{"Assets/QyvRichText/Atlas/i5.png", "ui,icon"}))
        << "each key once, none read from a cleared list";
    engine::EngineObject::DestroyImmediate(text->GetGameObject());
    // Both lists are sorted because just the set of keys matters here, not their order. The three
    // keys asked for must each appear once among the releases, the one for emote 7 coming back on
    // destruction.
    std::sort(asked.begin(), asked.end());
    std::sort(released.begin(), released.end());
    EXPECT_EQ(released, asked) << "every key asked for, inside the handler too, is released once";
}

// A key that names a real file is only ever handed to the provider: without one nothing is loaded.
TEST_F(RichTextComponentTest, AssetKeysGoOnlyToTheProvider) {
    const std::filesystem::path file = std::filesystem::temp_directory_path() / "tarvix_rich_icon.png";
    std::ofstream(file) << "not read";
    QyvRichText::Statics::assetDelegate = nullptr;
    auto text = MakeText();
    const std::string key = file.string() + ",icon";
    text->SetText("<res=" + key + ">");
    EXPECT_TRUE(text->AssetDataDict().empty());
    EXPECT_EQ(text->m_AssetPathList->Count(), 0);
    size_t quads = 0;
    // The long tag text may wrap in the 400 wide box, so the characters of all lines are added up.
    // The tag adds "<res=" and ">" to the key, which makes the 6 extra.
    for (const auto& line : text->Layout().Lines()) quads += line->charDatas.size();
    EXPECT_EQ(quads, key.size() + 6);  // drawn as its tag text
    std::filesystem::remove(file);
}

TEST_F(RichTextComponentTest, TheTwinHasItsOwnFormatsAndRecordsNoKeys) {
    // The twin does not see the provider set for QyvRichText, so it is copied over. The key then
    // shows the twin's own path format.
    ZyfRichText::Statics::assetDelegate = QyvRichText::Statics::assetDelegate;
    auto twin = MakeText<ZyfRichText>();
    twin->SetText("<emote=5>");
    EXPECT_EQ(asked, std::vector<std::string>{"Assets/ZyfRichText/Atlas/i5.png"});
    // With no keys recorded, neither the second text nor the destruction has anything to give
    // back, unlike in QyvRichText.
    EXPECT_EQ(twin->m_AssetPathList->Count(), 0);
    ZyfRichText::Statics::emotePngPathFormat = "e/{0}";
    // The format is read when the text is set, so a change applies to an existing component from
    // its next text on.
    twin->SetText("<emote=5>");
    EXPECT_EQ(asked.back(), "e/5");
    engine::EngineObject::DestroyImmediate(twin->GetGameObject());
    EXPECT_TRUE(released.empty());
}

// LuaRichText and QyvRichText share one default font, so setting it through the first changes new
// components of both. ZyfRichText keeps the font from SetUp.
TEST_F(RichTextComponentTest, SetDefaultFontLeavesTheTwinsFontAlone) {
    auto other = core::MakeRef<uikit::FixedMetricFont>("Other");
    LuaRichText::SetDefaultFont(other);
    EXPECT_EQ(MakeText<LuaRichText>()->GetFont(), other.get());
    EXPECT_EQ(MakeText<QyvRichText>()->GetFont(), other.get());
    EXPECT_EQ(MakeText<ZyfRichText>()->GetFont(), font.get());
}

// The component owns its line records: destroying it gives them back to the pools.
TEST_F(RichTextComponentTest, DestroyingAComponentReturnsItsLineRecords) {
    auto text = MakeText();
    text->SetText("a\nb\nc");
    ASSERT_EQ(text->Layout().Lines().size(), 3u);
    // The pool is counted after the three lines have been taken out, so their return raises it by
    // exactly 3. The test's own reference keeps the destroyed component readable for the checks.
    const size_t pooled = QyvRichText::Statics::pools.lines.Count();
    engine::EngineObject::DestroyImmediate(text->GetGameObject());
    EXPECT_EQ(text->Layout().Lines().size(), 0u);
    EXPECT_EQ(QyvRichText::Statics::pools.lines.Count(), pooled + 3);
}

TEST_F(RichTextComponentTest, InitPrefillsThePoolsOfItsOwnClass) {
    ZyfRichText::Init();
    EXPECT_EQ(ZyfRichText::Statics::pools.lines.Count(), 5u);
    EXPECT_EQ(ZyfRichText::Statics::pools.chars.Count(), 20u);
    EXPECT_EQ(ZyfRichText::Statics::pools.assets.Count(), 5u);
    EXPECT_EQ(ZyfRichText::Statics::pools.links.Count(), 5u);
    // The pools are static, so this zero also depends on the reset between tests: an earlier test
    // that returned lines would otherwise leave them here.
    EXPECT_EQ(QyvRichText::Statics::pools.lines.Count(), 0u);
}

// The boot's set-up reaches the twin's statics through the port the layer installs.
TEST_F(RichTextComponentTest, TheBootSetsUpTheTwinThroughItsPort) {
    // The port has to be registered before it is fetched. From there on the test talks to the boot
    // interface alone and checks that the twin's statics changed.
    RegisterRichTextScripting();
    shell::IBootRichText* boot = shell::BootPorts::RichText();
    ASSERT_NE(boot, nullptr);
    boot->Init();
    boot->SetEditorMode(false);
    boot->SetAssetDelegate([this](const std::string& key, const core::Type* type) {
        asked.push_back(key);
        return core::Ref<core::Object>(type == &engine::Sprite::StaticType() ? sprite.get() : nullptr);
    });
    EXPECT_FALSE(ZyfRichText::Statics::editorMode);
    EXPECT_EQ(ZyfRichText::Statics::pools.chars.Count(), 20u);
    auto twin = MakeText<ZyfRichText>();
    twin->SetText("<emote=5><emote=600>");
    // Emote 600 is requested as a prefab, not as a sprite. The provider answers null for that
    // type, so both keys are asked for but one asset is kept.
    EXPECT_EQ(asked, (std::vector<std::string>{"Assets/ZyfRichText/Atlas/i5.png",
                                               "Assets/ZyfRichText/Prefabs/i600.prefab"}));
    EXPECT_EQ(twin->AssetDataDict().size(), 1u);
}

}  // namespace
}  // namespace tarvix::ui
