// Graphics: the canvas rebuild step, mesh effects, stencil materials, masks, ray tests and meshes.
#include <gmock/gmock.h>

#include "platform/engine/ScriptBehaviour.hpp"
#include "platform/engine/detail/EngineType.hpp"
#include "platform/uikit/EventSystem.hpp"
#include "platform/uikit/FixedMetricFont.hpp"
#include "platform/uikit/Image.hpp"
#include "platform/uikit/Mask.hpp"
#include "platform/uikit/RectMask.hpp"
#include "platform/uikit/ShadowEffect.hpp"
#include "platform/uikit/StencilMaterials.hpp"
#include "platform/uikit/Text.hpp"
#include "platform/uikit/support/UiFixture.hpp"

namespace tarvix::uikit {

// Recolours an image in Update or LateUpdate, and may destroy its object in the same Update.
class Recolourer final : public engine::ScriptBehaviour {
    TARVIX_OBJECT(Recolourer)

public:
    core::Ref<Image> image;
    core::Color colour;
    // Picks the one callback that sets the colour; `destroy` acts in Update whichever is picked.
    bool late = false;
    bool destroy = false;
    void Update() override {
        if (!late) image->SetColor(colour);
        // Destroy waits until later in the frame, so the image still gets its rebuild with the
        // colour set just above.
        if (destroy) engine::EngineObject::Destroy(image->GetGameObject());
    }
    void LateUpdate() override {
        if (late) image->SetColor(colour);
    }
};
TARVIX_DEFINE_ENGINE_TYPE(Recolourer, "Tests.Recolourer", engine::ScriptBehaviour)

// Counts the size notices it gets.
class SizeWatcher final : public MaskableGraphic {
    TARVIX_OBJECT(SizeWatcher)

public:
    int notices = 0;
    void OnRectSizeChanged() override {
        ++notices;
        // The notice is passed on, so the graphic still reacts to its new size as it would without
        // the counter.
        MaskableGraphic::OnRectSizeChanged();
    }
};
TARVIX_DEFINE_ENGINE_TYPE(SizeWatcher, "Tests.SizeWatcher", MaskableGraphic)

namespace {

using core::Color32;
using engine::StencilCompare;
using engine::StencilOperation;
using ::testing::ElementsAre;

class GraphicsTest : public uitest::UiFixture {
protected:
    void SetUp() override {
        // The base comes first: it sets up the engine that the canvas is made in.
        UiFixture::SetUp();
        canvas = MakeCanvas();
    }
    // With the defaults the image is centred on the canvas and its corners lie at -50 and 50 on
    // both axes.
    core::Ref<Image> MakeImage(engine::Component& parent, const std::string& name, core::Vector2 centre = {},
                               core::Vector2 size = {100, 100}) {
        return Make<Image>(parent, name, centre, size);
    }
    core::Ref<Canvas> canvas;
};

TEST_F(GraphicsTest, TheRebuildRunsAfterTheLateUpdatesAndBeforeTheDestroys) {
    for (bool late : {false, true}) {
        SCOPED_TRACE(late ? "LateUpdate" : "Update");
        auto image = MakeImage(*canvas, "image");
        auto driver = core::MakeRef<engine::GameObject>("driver")->AddComponent<Recolourer>();
        driver->image = image;
        driver->colour = {1, 0, 0, 1};
        driver->late = late;
        // The Update round also destroys the image, to show that the rebuild comes before the
        // destroys; the LateUpdate round leaves it alive.
        driver->destroy = !late;
        engine::FrameLoop::Step();
        // `image` holds a reference, so its mesh can still be read after the engine has destroyed
        // the object. Four red vertices show that the rebuild ran after the colour was set and
        // before the destroy.
        ASSERT_EQ(image->Mesh().VertexCount(), 4);
        EXPECT_EQ(image->Mesh().ReadVertex(0).color, Color32(255, 0, 0, 255));
        EXPECT_EQ(engine::EngineObject::IsAlive(image.get()), late);
        // Otherwise the driver would run in the next round's step too and recolour the image of
        // this round.
        engine::EngineObject::DestroyImmediate(driver->GetGameObject());
    }
}

TEST_F(GraphicsTest, OnlyChangedGraphicsRebuildAndSizeChangesAreNoticed) {
    auto watcher = Make<SizeWatcher>(*canvas, "watcher", {}, {10, 10});
    engine::FrameLoop::Step();
    EXPECT_FALSE(watcher->VerticesDirty());
    EXPECT_EQ(watcher->notices, 0);  // the first size is no change
    engine::FrameLoop::Step();
    EXPECT_EQ(watcher->notices, 0);
    watcher->Rect()->SetSizeDelta({30, 10});
    engine::FrameLoop::Step();
    EXPECT_EQ(watcher->notices, 1);
    // Vertex 2 is the top-right corner, and half of the new width 30 is 15.
    EXPECT_EQ(watcher->Mesh().ReadVertex(2).position.x, 15);  // rebuilt at the new size
    // A parent's change of size that stretches the child counts too.
    auto parent = MakeImage(*canvas, "parent", {}, {40, 40});
    // With anchors from 0 to 1 and no size of its own, the child takes its size from the parent.
    auto child = Make<SizeWatcher>(*parent, "child", {}, {0, 0});
    child->Rect()->SetAnchorMin({0, 0});
    child->Rect()->SetAnchorMax({1, 1});
    // Lets the child take its first size, 40 x 40, which isn't counted; the one notice below comes
    // from the parent growing to 80.
    engine::FrameLoop::Step();
    parent->Rect()->SetSizeDelta({80, 40});
    engine::FrameLoop::Step();
    EXPECT_EQ(child->notices, 1);
}

TEST_F(GraphicsTest, MeshEffectsRunAfterTheMeshInComponentOrder) {
    auto image = MakeImage(*canvas, "image");
    image->SetColor({1, 1, 1, 0.5f});
    auto near = image->GetGameObject()->AddComponent<ShadowEffect>();
    // Effects run in the order they were added, so `far` gets the output of `near` and shadows
    // that shadow too.
    auto far = image->GetGameObject()->AddComponent<ShadowEffect>();
    near->SetEffectColor({1, 0, 0, 1});
    far->SetEffectColor({0, 0, 1, 1});
    far->SetEffectDistance({10, 0});
    // The quad is 6 stream vertices; `near` makes 12 of them and `far` 24. Each effect puts its
    // shifted copies first, so 0-5 are the far shadow of the near shadow, 6-11 the far shadow of
    // the image, 12-17 the near shadow and 18-23 the image itself, drawn last and so on top.
    engine::FrameLoop::Step();
    // 6 stream vertices, shadowed twice: the far shadow of (near shadow, image), then both.
    ASSERT_EQ(image->Mesh().VertexCount(), 24);
    std::vector<MeshVertex> stream;
    image->Mesh().ReadTriangleStream(stream);
    EXPECT_EQ(stream[0].color, Color32(0, 0, 255, 128));  // blue with the alpha of the red copy it shifts
    EXPECT_EQ(stream[0].position.x, -50 + 1 + 10);
    EXPECT_EQ(stream[12].color, Color32(255, 0, 0, 128));
    EXPECT_EQ(stream[18].color, Color32(255, 255, 255, 128));
    EXPECT_EQ(stream[18].position.x, -50);
    far->SetEnabled(false);
    engine::FrameLoop::Step();
    // Without `far` there are only the near shadow and the image: 6 + 6.
    EXPECT_EQ(image->Mesh().VertexCount(), 12);
}

TEST_F(GraphicsTest, TheShadowStepCopiesThenShiftsInPlace) {
    auto shadow = MakeImage(*canvas, "image")->GetGameObject()->AddComponent<ShadowEffect>();
    struct Case {
        bool useGraphicAlpha;
        uint8_t expectedAlpha;
    };
    // With the graphic's alpha the effect's is scaled by it: 200 * 128 / 255 is about 100. Without
    // it the effect's 200 is used as it stands.
    for (Case c : {Case{true, 100}, Case{false, 200}}) {
        shadow->SetUseGraphicAlpha(c.useGraphicAlpha);
        std::vector<MeshVertex> list(3);
        for (int i = 0; i < 3; ++i) {
            list[size_t(i)].position = {float(i), 0, 0};
            list[size_t(i)].color = {255, 255, 255, 128};
        }
        // Works on the range from 1 up to but not including 3. The two vertices are copied to the
        // end unchanged, giving 3 + 2 = 5, and the ones in place take the shift and the colour:
        // vertex 1 goes from x 1 to 1 + 5 = 6.
        shadow->ApplyShadow(list, {0, 0, 0, 200}, 1, 3, 5, -2);
        ASSERT_EQ(list.size(), 5u);
        EXPECT_EQ(list[0].position.x, 0);  // before the range: untouched
        EXPECT_EQ(list[1].position.x, 6);
        EXPECT_EQ(list[1].position.y, -2);
        EXPECT_EQ(list[1].color.a, c.expectedAlpha);
        EXPECT_EQ(list[3].position.x, 1);  // the unchanged copy at the end
        EXPECT_EQ(list[3].color, Color32(255, 255, 255, 128));
        // The list has 5 vertices, so a range up to 9 passes its end and is refused.
        EXPECT_THROW(shadow->ApplyShadow(list, {}, 4, 9, 0, 0), core::Exception);
    }
}

TEST_F(GraphicsTest, AGraphicOutsideEveryMaskUsesNoStencilMaterial) {
    // The count is shared by the whole process, so the tests compare it with its value at the
    // start and not with 0.
    int shared = StencilMaterials::Count();
    auto plain = MakeImage(*canvas, "plain");
    EXPECT_EQ(plain->StencilDepth(), 0);
    // The very same material object, not an equal copy, so an unmasked graphic costs no extra
    // material.
    EXPECT_EQ(plain->MaterialForRendering(), plain->GetMaterial());
    EXPECT_FALSE(plain->MaterialForRendering()->Stencil().enabled);
    EXPECT_EQ(StencilMaterials::Count(), shared);
}

TEST_F(GraphicsTest, MaskedGraphicsShareCountedStencilCopies) {
    int shared = StencilMaterials::Count();
    auto outer = MakeImage(*canvas, "outer");
    outer->GetGameObject()->AddComponent<Mask>();
    auto inner = MakeImage(*outer, "inner");
    inner->GetGameObject()->AddComponent<Mask>();
    auto first = MakeImage(*outer, "first");
    auto second = MakeImage(*outer, "second");
    auto deep = MakeImage(*inner, "deep");
    struct Case {
        Image* graphic;
        int32_t depth;
        engine::StencilState stencil;
    };
    // The reference has one bit for each level of mask: 1 at depth 1 and 1 + 2 = 3 at depth 2.
    // Plain children compare with Equal and Keep, so they test the stencil without changing it.
    // The outer mask has none above it and passes with Always, while the inner one must first
    // match the outer mask's bit.
    const Case cases[] = {
        {first.get(), 1, {true, 1, StencilCompare::Equal, StencilOperation::Keep, 1, 0, true}},
        {deep.get(), 2, {true, 3, StencilCompare::Equal, StencilOperation::Keep, 3, 0, true}},
        // The masks' own graphics write their bit.
        {outer.get(), 1, {true, 1, StencilCompare::Always, StencilOperation::Replace, 255, 255, true}},
        {inner.get(), 2, {true, 3, StencilCompare::Equal, StencilOperation::Replace, 1, 3, true}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.graphic->Name());
        EXPECT_EQ(c.graphic->StencilDepth(), c.depth);
        EXPECT_EQ(c.graphic->MaterialForRendering()->Stencil(), c.stencil);
        EXPECT_NE(c.graphic->MaterialForRendering(), c.graphic->GetMaterial());
    }
    // Same base material and same depth, so both images are given one shared copy.
    EXPECT_EQ(first->MaterialForRendering(), second->MaterialForRendering());
    // Depth 1 and 2 children, two write and two unmask materials.
    EXPECT_EQ(StencilMaterials::Count(), shared + 6);
    first->SetEnabled(false);
    // `second` still uses the depth 1 copy, so it stays; only when its last user is disabled does
    // the count fall to 5.
    EXPECT_EQ(StencilMaterials::Count(), shared + 6);
    second->SetEnabled(false);
    EXPECT_EQ(StencilMaterials::Count(), shared + 5);
    // Without the mask the graphics below draw plainly again.
    outer->GetComponent<Mask>()->SetEnabled(false);
    // Only the inner mask is left above `deep`, so it moves up one level and its reference changes
    // from 3 to 1.
    EXPECT_EQ(deep->StencilDepth(), 1);
    EXPECT_EQ(deep->MaterialForRendering()->Stencil().reference, 1);
    deep->SetMaskable(false);
    // A graphic that isn't maskable goes back to its own material even though the inner mask is
    // still on.
    EXPECT_EQ(deep->MaterialForRendering(), deep->GetMaterial());
}

TEST_F(GraphicsTest, MasksAndFiltersUpToTheCanvasDecideRayHits) {
    auto events = core::MakeRef<engine::GameObject>("events")->AddComponent<EventSystem>();
    events->SetUseEngineInput(false);
    auto window = MakeImage(*canvas, "window", {}, {100, 100});
    window->SetRaycastTarget(false);
    auto mask = window->GetGameObject()->AddComponent<Mask>();
    // The canvas centre is at screen (400, 300). The window covers x 350 to 450 and the content x
    // 200 to 600, so x = 520 is inside the content but outside the window.
    auto content = MakeImage(*window, "content", {}, {400, 100});
    auto hitAt = [&](core::Vector2 screen) { return content->Raycast(screen, nullptr); };
    EXPECT_TRUE(hitAt({400, 300}));
    EXPECT_FALSE(hitAt({520, 300}));  // inside the content, outside the mask
    mask->SetEnabled(false);
    EXPECT_TRUE(hitAt({520, 300}));
    auto clip = window->GetGameObject()->AddComponent<RectMask>();
    // The rectangle mask refuses the point by itself, as the stencil mask on the same object is
    // off.
    EXPECT_FALSE(hitAt({520, 300}));
    // Checked first because the next line dereferences it; without a clipping rectangle there is
    // nothing to read.
    ASSERT_TRUE(content->ClipRect());
    EXPECT_EQ(*content->ClipRect(), (core::Rect{350, 250, 100, 100}));
    clip->SetEnabled(false);
    // A filter above the root canvas is not asked.
    auto above = core::MakeRef<engine::GameObject>("above");
    above->AddComponent<engine::RectTransform>();
    above->AddComponent<RectMask>();
    // Only 1 x 1, so this mask would refuse the point if the search went on past the canvas.
    static_cast<engine::RectTransform*>(above->GetTransform())->SetSizeDelta({1, 1});
    canvas->GetTransform()->SetParent(above->GetTransform(), true);
    EXPECT_TRUE(hitAt({520, 300}));
    EXPECT_EQ(events->RaycastAll({520, 300}).size(), 1u);
}

TEST_F(GraphicsTest, ImagesBuildSimpleAndSlicedMeshes) {
    auto texture = core::MakeRef<engine::Texture2D>(64, 32);
    // The sprite covers x 16 to 48 of a texture 64 wide and its full height, so u goes from 16/64
    // = 0.25 to 48/64 = 0.75 and v from 0 to 1.
    auto sprite = engine::Sprite::Create(texture, {16, 0, 32, 32});
    auto image = MakeImage(*canvas, "image", {}, {100, 50});
    // With no sprite the image draws with the shared white texture, so its colour shows unchanged.
    EXPECT_EQ(image->MainTexture(), Graphic::WhiteTexture());
    EXPECT_EQ(Graphic::WhiteTexture()->GetPixel(3, 3), Color32(255, 255, 255, 255));
    image->SetSprite(sprite);
    EXPECT_EQ(image->MainTexture(), texture.get());
    image->Rebuild();
    ASSERT_EQ(image->Mesh().VertexCount(), 4);
    EXPECT_EQ(image->Mesh().ReadVertex(0).uv0, core::Vector2(0.25f, 0));
    EXPECT_EQ(image->Mesh().ReadVertex(2).uv0, core::Vector2(0.75f, 1));
    EXPECT_EQ(image->Mesh().ReadVertex(2).position, core::Vector3(50, 25, 0));
    image->SetType(ImageType::Sliced);
    image->Rebuild();
    EXPECT_EQ(image->Mesh().VertexCount(), 4);  // no border: simple
    sprite->SetBorder({8, 4, 8, 4});
    // The border was changed on the sprite, not through the image, so the image is marked by hand
    // before the rebuild.
    image->SetVerticesDirty();
    image->Rebuild();
    // A border on all four sides cuts the image into 3 x 3 quads of 4 vertices.
    ASSERT_EQ(image->Mesh().VertexCount(), 36);
    // Vertex 2 is the inner corner of the bottom-left quad: -50 + 8 = -42 and -25 + 4 = -21. Its
    // texture point is (16 + 8)/64 = 0.375 and 4/32 = 0.125.
    EXPECT_EQ(image->Mesh().ReadVertex(2).position, core::Vector3(-42, -21, 0));  // corner quad, unstretched
    EXPECT_EQ(image->Mesh().ReadVertex(2).uv0, core::Vector2(0.375f, 0.125f));
    image->SetFillCenter(false);
    image->Rebuild();
    // Only the middle quad is dropped: 8 * 4 = 32.
    EXPECT_EQ(image->Mesh().VertexCount(), 32);
    image->Rect()->SetSizeDelta({8, 50});  // narrower than the borders: they shrink together
    engine::FrameLoop::Step();
    // The side borders need 8 + 8 = 16 but the width is 8, so both are halved to 4 and meet in the
    // middle: -4 + 4 = 0.
    EXPECT_EQ(image->Mesh().ReadVertex(2).position.x, 0);
    // Borders of 20 + 20 don't fit the sprite's width of 32. This limit belongs to the sprite
    // itself, unlike the shrinking above, which depends on the image's size.
    EXPECT_THROW(sprite->SetBorder({20, 0, 20, 0}), core::Exception);
    image->SetNativeSize();
    EXPECT_EQ(image->Rect()->SizeDelta(), core::Vector2(32, 32));
    EXPECT_EQ(image->PreferredWidth(), 32);
}

TEST_F(GraphicsTest, AClonedGraphicKeepsItsMaterialAndLooks) {
    auto image = MakeImage(*canvas, "image");
    auto material = core::MakeRef<engine::Material>(engine::Shader::Find("UI/Special"));
    image->SetMaterial(material);
    image->SetColor({0, 1, 0, 1});
    image->SetType(ImageType::Sliced);
    core::Ref<engine::GameObject> copy = engine::EngineObject::Instantiate(*image->GetGameObject());
    auto* cloned = copy->GetComponent<Image>();
    ASSERT_NE(cloned, nullptr);
    // The clone points at the same material object; the material isn't copied with the image.
    EXPECT_EQ(cloned->GetMaterial(), material.get());
    EXPECT_EQ(cloned->Color(), core::Color(0, 1, 0, 1));
    EXPECT_EQ(cloned->Type(), ImageType::Sliced);
}

TEST_F(GraphicsTest, TextBuildsOneQuadPerUtf16Unit) {
    auto font = core::MakeRef<FixedMetricFont>("fixed", 10);
    auto text = Make<Text>(*canvas, "text", {}, {200, 100});
    text->SetFont(font);
    text->SetFontSize(10);
    struct Case {
        std::string text;
        int quads;
    };
    // A line break counts as a unit and so gets a quad. The last case is a four-byte UTF-8
    // character, which becomes two UTF-16 units, and with the "!" makes 3. Keeping one quad per
    // unit lets a position in the text be turned into a vertex index by multiplying by 4.
    for (const Case& c : {Case{"ab\nc", 4}, Case{"", 0}, Case{"a b", 3}, Case{"\xF0\x9F\x98\x80!", 3}}) {
        SCOPED_TRACE(c.text);
        text->SetText(c.text);
        text->Rebuild();
        EXPECT_EQ(text->Mesh().VertexCount(), 4 * c.quads);
    }
    text->SetText("ab\nc");
    text->Rebuild();
    // Pen at the left edge (-100), baseline the ascent (8) below the top (50); glyphs 5 wide, advance 6.
    const MeshBuilder& mesh = text->Mesh();
    // The baseline is at 50 - 8 = 42 and the glyph reaches 2 below it and 8 above, so it spans y
    // 40 to 50. The second glyph starts one advance on, at -100 + 6 = -94.
    EXPECT_EQ(mesh.ReadVertex(0).position, core::Vector3(-100, 40, 0));
    EXPECT_EQ(mesh.ReadVertex(2).position, core::Vector3(-95, 50, 0));
    EXPECT_EQ(mesh.ReadVertex(4).position.x, -94);
    EXPECT_EQ(mesh.ReadVertex(8).position, mesh.ReadVertex(10).position);  // the line break: empty
    EXPECT_EQ(mesh.ReadVertex(12).position, core::Vector3(-100, 30, 0));   // next line, 10 lower
    // The widest line has two glyphs of advance 6, and there are two lines of height 10.
    EXPECT_EQ(text->PreferredWidth(), 12);
    EXPECT_EQ(text->PreferredHeight(), 20);
    EXPECT_EQ(text->MainTexture(), font->GetTexture());
}

TEST_F(GraphicsTest, ARebuiltFontTextureMarksItsTexts) {
    auto font = core::MakeRef<FixedMetricFont>("fixed", 10);
    auto text = Make<Text>(*canvas, "text", {}, {200, 100});
    text->SetFont(font);
    text->SetText("a");
    engine::FrameLoop::Step();
    // Clean after the frame, so the mark found further down can only come from the font.
    EXPECT_FALSE(text->VerticesDirty());
    int before = font->Rebuilds();
    // The text doesn't use these glyphs; they are only there to make the atlas grow.
    font->RequestCharacters(u"ABCDEFGHIJKLMNOPQRSTUVWXYZ", 30);
    EXPECT_GT(font->Rebuilds(), before);
    EXPECT_TRUE(text->VerticesDirty());
    engine::FrameLoop::Step();
    engine::CharacterInfo info;
    // The text's font size was never set here, so its glyph is looked up at 14, the size it has by
    // default.
    ASSERT_TRUE(font->GetCharacterInfo(U'a', info, 14));
    // The mesh must hold the glyph's place in the new texture; with the old coordinates the text
    // would show some other part of the atlas.
    EXPECT_EQ(text->Mesh().ReadVertex(0).uv0, info.uvBottomLeft);
}

}  // namespace
}  // namespace tarvix::uikit
