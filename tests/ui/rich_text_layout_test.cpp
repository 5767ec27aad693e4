// The rich-text layout on the fixed-metric font (at size 28: advance 15, glyph x 0..14, y -5..22):
// widths and gaps, wrapping, wires, colours, gradients, outlines, alignment and bad parameters.
#include <gtest/gtest.h>

#include "platform/uikit/FixedMetricFont.hpp"
#include "platform/uikit/support/UiFixture.hpp"
#include "ui/richtext/RichTextKinds.hpp"
#include "ui/richtext/RichTextLayout.hpp"
#include "ui/richtext/RichTextParser.hpp"

namespace tarvix::ui::richtext {
namespace {

using core::Color32;

// kBlack is what untagged text comes out as under the default settings; the other two appear
// through tags.
constexpr Color32 kBlack{0, 0, 0, 255}, kRed{255, 0, 0, 255}, kGreen{0, 255, 0, 255};

// Each test sends markup through the real parser and then the layout, and reads the line, quad,
// link and asset records. With the pivot at the top left, x grows from 0 and y falls from 0, so
// the first 40-high line has its bottom at -40.
class RichTextLayoutTest : public uikit::uitest::UiFixture {
protected:
    void SetUp() override {
        UiFixture::SetUp();
        font = core::MakeRef<uikit::FixedMetricFont>();
        parser.Init();
    }

    // Lays out `markup` in a `size` rectangle with its pivot at the top left.
    const RichTextLayout& LayOut(std::u16string_view markup, core::Vector2 size = {400, 200},
                                 core::Vector2 pivot = {0, 1}) {
        // The input points into the parser's result, so parsing comes first. Parser and layout are
        // reused between calls, and a reference returned earlier shows the newest layout.
        parser.Parse(markup, true);
        LayoutInput input;
        input.font = font.get();
        input.parsed = &parser.Result();
        input.assets = &assets;
        input.formats = RichTextStatics<QyvKind>::Formats();
        input.size = size;
        input.pivot = pivot;
        // EXPECT is needed here because gtest's ASSERT macros return without a value, which a
        // function returning a reference cannot do.
        EXPECT_TRUE(layout.UpdateLines(input));
        return layout;
    }
    const CharData& Quad(size_t line, size_t index) const {
        // at() throws for a missing line or quad, so a wrong count fails the test instead of
        // reading past the end.
        return *layout.Lines().at(line)->charDatas.at(index);
    }
    std::vector<Color32> TopColours() const {
        std::vector<Color32> colours;
        // Vertex 0 is a top corner, so a gradient would contribute its top colour. Wires are quads
        // too and would add entries of their own.
        for (const auto& line : layout.Lines())
            for (const auto& quad : line->charDatas) colours.push_back(quad->vertices[0].color);
        return colours;
    }

    core::Ref<uikit::FixedMetricFont> font;
    RichTextParser<QyvKind> parser;
    // The pools must be declared before the layout that is built on them: members are created in
    // this order and destroyed in reverse.
    RichTextPools pools;
    RichTextLayout layout{pools};
    AssetDict assets;
};

TEST_F(RichTextLayoutTest, TwoLettersAreTwoAdvancesAndOneGapWide) {
    LayOut(u"ab");
    ASSERT_EQ(layout.Lines().size(), 1u);
    // The default gap of 8 stands between the letters and not after the last one. The line break
    // that the parser appends adds neither width nor a second line.
    EXPECT_EQ(layout.Lines()[0]->width, 15 + 15 + 8);
    EXPECT_EQ(layout.Lines()[0]->height, 40);
    EXPECT_EQ(layout.PreferredWidth(), 38);
    EXPECT_EQ(layout.PreferredHeight(), 40);
    // b's quad: from its pen 23 to 23 + 14; the deepest descender rests on the line's bottom (y -40).
    EXPECT_EQ(Quad(0, 1).vertices[0].position, core::Vector3(23, -40 + 5 + 22, 0));
    EXPECT_EQ(Quad(0, 1).vertices[2].position, core::Vector3(37, -40, 0));
}

TEST_F(RichTextLayoutTest, AnEmptyTextHasNoLines) {
    // Clear() leaves a result without even the line break that Parse() appends, so there is
    // nothing to make a line from.
    parser.Clear();
    LayoutInput input{font.get(), &parser.Result(), &assets, {}, {100, 100}, {0, 1}, nullptr};
    EXPECT_TRUE(layout.UpdateLines(input));
    EXPECT_TRUE(layout.Lines().empty());
    EXPECT_EQ(layout.PreferredWidth(), 0);
    EXPECT_EQ(layout.PreferredHeight(), 0);
    // A missing font makes UpdateLines() return false, while an empty text with a font counts as
    // success.
    input.font = nullptr;
    EXPECT_FALSE(layout.UpdateLines(input));
}

TEST_F(RichTextLayoutTest, AGlyphEndingExactlyAtTheWrapWidthStartsTheNextLine) {
    layout.settings.offCharX = 2;  // pens 0, 17, 34, 51, 68, 85: the sixth glyph ends at 100
    layout.settings.isCustomWidthToNewLine = true;
    // The sixth glyph has its pen at 85 and an advance of 15. An end equal to the width already
    // wraps, so 100 gives lines of five and one, and 101 keeps all six together.
    for (auto [width, lines] : {std::pair{100.0f, 2u}, std::pair{101.0f, 1u}}) {
        layout.settings.customWidthToNewLine = width;
        LayOut(u"abcdef");
        ASSERT_EQ(layout.Lines().size(), lines) << width;
        EXPECT_EQ(layout.Lines()[0]->charDatas.size(), lines == 2 ? 5u : 6u);
    }
    // With this overflow mode the wrap width is ignored. At 20, "b" would end at 17 + 15 = 32 and
    // wrap, yet "abc" stays whole and the explicit break gives the second line.
    layout.settings.horizontalOverflow = 1;
    layout.settings.customWidthToNewLine = 20;
    EXPECT_EQ(LayOut(u"abc\nd").Lines().size(), 2u);  // only line breaks
}

TEST_F(RichTextLayoutTest, AnUnderlineIsOneQuadWithoutTheTrailingGap) {
    LayOut(u"<u>ab</u>");
    // The wire is stored in the same list as the letters and after them, which is why it has index
    // 2 here.
    ASSERT_EQ(layout.Lines()[0]->charDatas.size(), 3u);
    const CharData& wire = Quad(0, 2);
    EXPECT_EQ(wire.vertices[0].position.x, 0);
    EXPECT_EQ(wire.vertices[1].position.x, 38);
    // "_" reaches y -5 .. 22: thickness 22 / 2 - (-5) / 2 = 13, one below the line's bottom.
    EXPECT_EQ(wire.vertices[0].position.y, -40 - 1 + 13);
    EXPECT_EQ(wire.vertices[2].position.y, -40 - 1);
    EXPECT_EQ(wire.vertices[0].color, kBlack);
}

TEST_F(RichTextLayoutTest, AnUnderlineCrossingAWrapBecomesTwoQuads) {
    layout.settings.isCustomWidthToNewLine = true;
    // The letters end at 15, 38 and 61, so "c" passes 50 and wraps. The first line holds two
    // letters and its wire at index 2, the second one letter and its wire at index 1.
    layout.settings.customWidthToNewLine = 50;
    LayOut(u"<u>abc</u>");
    ASSERT_EQ(layout.Lines().size(), 2u);
    EXPECT_EQ(Quad(0, 2).vertices[1].position.x, 38);
    EXPECT_EQ(Quad(1, 1).vertices[0].position.x, 0);
    EXPECT_EQ(Quad(1, 1).vertices[1].position.x, 15);
}

TEST_F(RichTextLayoutTest, NestedColoursPopBackToTheTextColour) {
    // Colours behave as a stack: the first end tag uncovers red again and the second uncovers the
    // text's own colour.
    LayOut(u"<color=#ff0000>a<color=#00ff00>b</color>c</color>d");
    EXPECT_EQ(TopColours(), (std::vector<Color32>{kRed, kGreen, kRed, kBlack}));
}

TEST_F(RichTextLayoutTest, AGradientColoursTopAndBottomVertices) {
    // Sixteen digits hold two colours, ff0000ff for vertices 0 and 1 and 00ff00ff for vertices 2
    // and 3. The tag has no end and still applies.
    LayOut(u"<color=ff0000ff00ff00ff>a");
    const CharData& a = Quad(0, 0);
    EXPECT_EQ(a.vertices[0].color, kRed);
    EXPECT_EQ(a.vertices[1].color, kRed);
    EXPECT_EQ(a.vertices[2].color, kGreen);
    EXPECT_EQ(a.vertices[3].color, kGreen);
}

// Another player's colour that is not hex changes nothing, like one of the wrong length.
TEST_F(RichTextLayoutTest, AColourWithDigitsThatAreNotHexChangesNothing) {
    // A rejected colour tag is still consumed: there are four quads for four letters. The bad
    // values leave the current colour alone, first black for "a" and then red for "c" and "d".
    LayOut(u"<color=#gg0000>a<color=#ff0000>b<color=zz0000ff>c<color=#ff00>d");
    EXPECT_EQ(TopColours(), (std::vector<Color32>{kBlack, kRed, kRed, kRed}));
}

TEST_F(RichTextLayoutTest, StrayEndTagsAndBadSizesAreDrawnAsText) {
    struct Case {
        std::u16string markup;
        size_t quads;
    };
    // Each count is the length of the markup, as every character gets a quad: "<size=100000>" is 6
    // + 6 + 1 = 13. The emote and resource tags fall back to text here because the asset
    // dictionary is empty.
    for (const Case& c : {Case{u"</u>x", 5}, Case{u"</d>", 4}, Case{u"</url>", 6}, Case{u"<size=abc>", 10},
                          Case{u"<size=100000>", 13}, Case{u"<emote=5>", 9}, Case{u"<res=a,b>", 9}}) {
        LayOut(c.markup);
        EXPECT_EQ(layout.Lines()[0]->charDatas.size(), c.quads)
            << std::string(c.markup.begin(), c.markup.end());
    }
}

TEST_F(RichTextLayoutTest, ASizeTagChangesTheGlyphsUntilItsEnd) {
    LayOut(u"<size=40>x</size>y");
    EXPECT_EQ(Quad(0, 0).vertices[1].position.x, 20);  // 40 / 2 wide
    // At size 40 the advance is 21 against a glyph width of 20, and the gap of 8 is not scaled.
    // The "y" is back at size 28 and so 14 wide.
    EXPECT_EQ(Quad(0, 1).vertices[0].position.x, 21 + 8);
    EXPECT_EQ(Quad(0, 1).vertices[1].position.x, 29 + 14);
}

TEST_F(RichTextLayoutTest, AnOutlineWritesEveryQuadFiveTimes) {
    layout.settings.isNeedOutLine = true;
    layout.settings.outLineColor = {0, 0, 1, 1};
    LayOut(u"abc");
    uikit::MeshBuilder mesh;
    layout.PopulateMesh(mesh);
    // Three quads, each written as four outline copies and the original, give 3 * 5 * 4 = 60
    // vertices and 3 * 5 * 6 = 90 indices.
    ASSERT_EQ(mesh.VertexCount(), 60);
    EXPECT_EQ(mesh.IndexCount(), 90);
    EXPECT_EQ(mesh.Vertices()[0].color, Color32(0, 0, 255, 255));
    EXPECT_EQ(mesh.Vertices()[0].position.x, Quad(0, 0).vertices[0].position.x + 1);
    // The copies of a quad come directly before the quad itself, so vertices 0 to 15 are outline
    // and the first original starts at 16. That order draws the letter over its outline.
    EXPECT_EQ(mesh.Vertices()[16], Quad(0, 0).vertices[0]);
    EXPECT_EQ(mesh.Indices()[3], 0);
    EXPECT_EQ(mesh.Indices()[5], 3);
    layout.settings.isNeedOutLine = false;
    // The outline is applied while the mesh is filled, so switching it off needs no new layout.
    // The count of 12 shows that PopulateMesh() replaces the old contents instead of adding to
    // them.
    layout.PopulateMesh(mesh);
    EXPECT_EQ(mesh.VertexCount(), 12);
}

TEST_F(RichTextLayoutTest, TheNineAlignmentsPlaceTheLine) {
    // 200 x 100 around its centre; "ab" is 38 wide and 40 high.
    const float xs[3] = {-100, -19, 62};
    const float ys[3] = {50, 20, -10};
    // The value is row * 3 + column, so 5 means middle right.
    for (int32_t alignment = 0; alignment < 9; ++alignment) {
        layout.settings.alignment = alignment;
        LayOut(u"ab", {200, 100}, {0.5f, 0.5f});
        EXPECT_EQ(layout.Lines()[0]->x, xs[alignment % 3]) << alignment;
        EXPECT_EQ(layout.Lines()[0]->y, ys[alignment / 3]) << alignment;
    }
}

TEST_F(RichTextLayoutTest, VerticalTruncationDropsTheLineThatDoesNotFit) {
    // Two lines take 80 of the 100 units and a third would need 120. Overflow mode 1 keeps it
    // anyway.
    LayOut(u"a\nb\nc", {100, 100});
    EXPECT_EQ(layout.Lines().size(), 2u);
    layout.settings.verticalOverflow = 1;
    EXPECT_EQ(LayOut(u"a\nb\nc", {100, 100}).Lines().size(), 3u);
}

TEST_F(RichTextLayoutTest, ALinkAcrossAWrapHasTwoRectangles) {
    layout.settings.isCustomWidthToNewLine = true;
    layout.settings.customWidthToNewLine = 50;
    LayOut(u"<url=shop>abc</url>");
    ASSERT_EQ(layout.Lines().size(), 2u);
    const LinkData& first = *layout.Lines()[0]->linkDatas.at(0);
    const LinkData& second = *layout.Lines()[1]->linkDatas.at(0);
    EXPECT_EQ(first.arg, "shop");
    EXPECT_EQ(second.arg, "shop");
    // The height is the glyph's extent, 22 + 5 = 27, and not the line height of 40, so the area
    // above the letters does not belong to the link.
    EXPECT_EQ(first.Rect(), (core::Rect{0, -40, 38, 27}));
    EXPECT_EQ(second.Rect(), (core::Rect{0, -80, 15, 27}));
}

// A width or height field that is not a number keeps the stored size of that field.
TEST_F(RichTextLayoutTest, AResourceTakesItsSizeFieldsWhenTheyAreNumbers) {
    // The dictionary key is the whole argument with its size fields, so each spelling needs an
    // entry of its own.
    for (const char16_t* key : {u"ui,icon", u"ui,icon,20,30", u"ui,icon,abc,30", u"ui,icon,20,x1"})
        assets[std::string(key, key + std::char_traits<char16_t>::length(key))] = {nullptr, 60, 40};
    struct Case {
        std::u16string markup;
        float width, height;
    };
    for (const Case& c : {Case{u"<res=ui,icon>", 60, 40}, Case{u"<res=ui,icon,20,30>", 20, 30},
                          Case{u"<res=ui,icon,abc,30>", 60, 30}, Case{u"<res=ui,icon,20,x1>", 20, 40}}) {
        LayOut(c.markup);
        const AssetData& asset = *layout.Lines()[0]->assetDatas.at(0);
        EXPECT_EQ(asset.width, c.width);
        EXPECT_EQ(asset.height, c.height);
        // An asset's x is its centre, not its left edge: an image 20 wide at the start of a line
        // has x 10.
        EXPECT_EQ(asset.x, c.width / 2);
    }
}

TEST_F(RichTextLayoutTest, RelaidOutRecordsComeFromThePools) {
    LayOut(u"<u>ab</u>\ncd<url=x>e</url>");
    // Releasing moves the records to the pools, where they can be counted: two lines, five letters
    // plus one wire, and one link. The same markup then needs exactly these, which empties the
    // pools.
    layout.ReleaseLines();
    const size_t lines = pools.lines.Count(), chars = pools.chars.Count(), links = pools.links.Count();
    EXPECT_EQ(lines, 2u);
    EXPECT_EQ(chars, 6u);
    EXPECT_EQ(links, 1u);
    LayOut(u"<u>ab</u>\ncd<url=x>e</url>");
    EXPECT_EQ(pools.lines.Count() + pools.chars.Count() + pools.links.Count(), 0u);
}

}  // namespace
}  // namespace tarvix::ui::richtext
