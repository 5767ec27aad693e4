// The text effects: WordArt's sample counts, colours and offsets, the letter spacing of WordArt and
// TextSpacing, and the vertical gradient of WordArt and UIGradient.
#include <gmock/gmock.h>

#include <cmath>

#include "effects_fixture.hpp"
#include "platform/uikit/Image.hpp"
#include "ui/effects/LetterSpacing.hpp"
#include "ui/effects/TextSpacing.hpp"
#include "ui/effects/UIGradient.hpp"
#include "ui/effects/VertexGradient.hpp"
#include "ui/effects/WordArt.hpp"

namespace tarvix::ui {
namespace {

using core::Color32;
using uikit::MeshVertex;

constexpr Color32 kWhite{255, 255, 255, 255};
constexpr Color32 kBlack{0, 0, 0, 255};

using TextEffectsTest = testing::EffectsFixture;

// The value passed to a setter and the value its getter must return afterwards.
struct CountCase {
    int32_t given;
    int32_t stored;
};

class HalfSampleCountTest : public testing::EffectsFixture,
                            public ::testing::WithParamInterface<CountCase> {};

// The rebuild before each setter clears the dirty mark, so a mark found afterwards was set by that
// setter. Without the second rebuild the check for Y would pass on the mark left by X.
TEST_P(HalfSampleCountTest, IsClampedAndMarksTheText) {
    auto text = MakeText("a");
    auto art = text->GetGameObject()->AddComponent<WordArt>();
    text->Rebuild();
    art->SetHalfSampleCountX(GetParam().given);
    EXPECT_EQ(art->HalfSampleCountX(), GetParam().stored);
    EXPECT_TRUE(text->VerticesDirty());
    text->Rebuild();
    art->SetHalfSampleCountY(GetParam().given);
    EXPECT_EQ(art->HalfSampleCountY(), GetParam().stored);
    EXPECT_TRUE(text->VerticesDirty());
}

// Values are held within 1 to 10, so 25 becomes 10 and -4 becomes 1. The default count is already
// 1, so the cases that store 1 also show that an unchanged value still marks the text.
INSTANTIATE_TEST_SUITE_P(Counts, HalfSampleCountTest,
                         ::testing::Values(CountCase{0, 1}, CountCase{25, 10}, CountCase{-4, 1},
                                           CountCase{1, 1}, CountCase{7, 7}, CountCase{10, 10}));

TEST_F(TextEffectsTest, WordArtDrawsTheOutlineRingInTheEffectColourAndTheRestInTheGlow) {
    auto text = MakeText("ab");
    // The plain mesh has to be taken before WordArt is added, as it is the reference for every
    // offset below.
    const std::vector<MeshVertex> plain = Stream(*text);
    auto art = text->GetGameObject()->AddComponent<WordArt>();
    // Letter spacing would shift the later characters and spoil the comparison with the plain
    // positions.
    art->textSpacing = 0;
    art->SetHalfSampleCountX(2);
    art->SetHalfSampleCountY(2);
    art->outlineCount = 2;
    art->SetEffectColor({1, 0, 0, 1});
    art->SetEffectDistance({4, -6});
    art->guangyun = {0, 0, 1, 1};
    const std::vector<MeshVertex> drawn = Stream(*text);
    const size_t n = plain.size();
    // Half counts of 2 give a grid of 5 x 5 positions: 24 samples around the centre plus the text
    // itself, each a full copy of the n vertices.
    ASSERT_EQ(drawn.size(), 25 * n);

    int effect = 0, glow = 0, block = 0;
    for (int i = -2; i <= 2; ++i) {
        for (int j = -2; j <= 2; ++j) {
            // The centre is the text's own place and is drawn last, so it takes no number here.
            // Skipping it before the increment keeps block equal to the copy's index, 0 to 23.
            if (i == 0 && j == 0) continue;
            const MeshVertex& first = drawn[size_t(block) * n];
            const Color32 expected =
                std::abs(i) == 2 && std::abs(j) == 2 ? Color32(255, 0, 0, 255) : Color32(0, 0, 255, 255);
            EXPECT_EQ(first.color, expected) << "sample " << i << ", " << j;
            (expected.r == 255 ? effect : glow) += 1;
            // The distance is split by the half count: one step is 4 / 2 = 2 in x and -6 / 2 = -3
            // in y. Sample (-2, -2) is therefore shifted by (-4, 6).
            EXPECT_FLOAT_EQ(first.position.x, plain[0].position.x + 4.0f / 2 * float(i));
            EXPECT_FLOAT_EQ(first.position.y, plain[0].position.y - 6.0f / 2 * float(j));
            ++block;
        }
    }
    EXPECT_EQ(effect, 4);
    EXPECT_EQ(glow, 20);
    for (size_t k = 0; k < n; ++k)  // the text itself comes last, in place
        EXPECT_EQ(drawn[24 * n + k].position, plain[k].position);
}

TEST_F(TextEffectsTest, TheDefaultsMakeTheDiagonalsTheEffectColour) {
    auto text = MakeText("a");
    const size_t n = Stream(*text).size();
    auto art = text->GetGameObject()->AddComponent<WordArt>();
    art->SetEffectColor({0, 1, 0, 1});
    const std::vector<MeshVertex> drawn = Stream(*text);
    ASSERT_EQ(drawn.size(), 9 * n);
    // Loop order: (-1,-1) (-1,0) (-1,1) (0,-1) (0,1) (1,-1) (1,0) (1,1).
    const bool diagonal[] = {true, false, true, false, false, true, false, true};
    // Only the eight samples are checked; the ninth copy is the text. The white ones show the glow
    // colour that WordArt has when none is set.
    for (size_t s = 0; s < 8; ++s)
        EXPECT_EQ(drawn[s * n].color, diagonal[s] ? Color32(0, 255, 0, 255) : kWhite) << "sample " << s;
}

TEST_F(TextEffectsTest, SceneCountsBelowOneCountAsOne) {
    // Each axis is tried alone and both together, with zero and negative values, because the count
    // divides the distance and also sets the number of copies.
    const std::array<int32_t, 2> cases[] = {{0, 1}, {1, 0}, {0, -3}, {-1, -1}};
    for (const auto& [x, y] : cases) {
        auto text = MakeText("ab");
        const std::vector<MeshVertex> plain = Stream(*text);
        auto art = text->GetGameObject()->AddComponent<WordArt>();
        art->m_halfSampleCountX = x;  // as scene data may hold them, past the properties' clamp
        art->m_halfSampleCountY = y;
        const std::vector<MeshVertex> drawn = Stream(*text);
        ASSERT_EQ(drawn.size(), 9 * plain.size()) << x << ", " << y;
        // A count of 0 used as a divisor would give infinite or undefined positions, which the
        // vertex count alone would not reveal.
        for (const MeshVertex& vertex : drawn)
            ASSERT_TRUE(std::isfinite(vertex.position.x) && std::isfinite(vertex.position.y))
                << x << ", " << y;
        EXPECT_FLOAT_EQ(drawn[0].position.x, plain[0].position.x - 1);  // the sample at (-1, -1)
        engine::EngineObject::DestroyImmediate(text->GetGameObject());
    }
}

TEST(LetterSpacingLines, FollowTheLineBreaks) {
    struct Case {
        const char* text;
        std::vector<std::array<int32_t, 3>> lines;  // start, end, count
    };
    // Each character takes 6 vertices, and so does a line break, which belongs to the line it
    // ends. The end index is inclusive: start + count - 1. A text without a break still counts one
    // more character, so "abc" gives (3 + 1) * 6 = 24 and the empty text 6. Code that uses these
    // ranges must not assume that the mesh has that many vertices.
    const Case cases[] = {
        {"ab\ncd", {{0, 17, 18}, {18, 29, 12}}},
        {"abc", {{0, 23, 24}}},
        {"a\n\nb", {{0, 11, 12}, {12, 17, 6}, {18, 23, 6}}},
        {"", {{0, 5, 6}}},
    };
    for (const Case& c : cases) {
        std::vector<std::array<int32_t, 3>> got;
        for (const spacing::Line& line : spacing::LinesOf(c.text))
            got.push_back({line._startVertexIndex, line._endVertexIndex, line._vertexCount});
        EXPECT_EQ(got, c.lines) << c.text;
    }
}

// Both spacing effects on "ab\ncd" with spacing 3: b and d move right by 3, a and c stay.
class SpacingTest : public testing::EffectsFixture, public ::testing::WithParamInterface<bool> {};

TEST_P(SpacingTest, MovesTheSecondCharacterOfEachLine) {
    auto text = MakeText("ab\ncd");
    const std::vector<MeshVertex> plain = Stream(*text);
    ASSERT_EQ(plain.size(), 30u);
    std::vector<MeshVertex> spaced;
    if (GetParam()) {
        auto art = text->GetGameObject()->AddComponent<WordArt>();
        art->textSpacing = 3;
        std::vector<MeshVertex> drawn = Stream(*text);
        // WordArt puts the text after its outline copies, so the last 30 vertices are the ones to
        // compare with the plain mesh.
        spaced.assign(drawn.end() - 30, drawn.end());  // the text after its samples
    } else {
        text->GetGameObject()->AddComponent<TextSpacing>()->_textSpacing = 3;
        spaced = Stream(*text);
    }
    ASSERT_EQ(spaced.size(), 30u);
    // The shift is the character's index in its line times 3 and starts again at 0 on the next
    // line. The line break is the third character of its line and moves by 6; i / 6 turns a vertex
    // index into a character index.
    const float moved[] = {0, 3, 6, 0, 3};  // a, b, line break, c, d
    for (size_t i = 0; i < 30; ++i) {
        EXPECT_FLOAT_EQ(spaced[i].position.x, plain[i].position.x + moved[i / 6]) << "vertex " << i;
        EXPECT_FLOAT_EQ(spaced[i].position.y, plain[i].position.y);
    }
    EXPECT_TRUE(errors.empty());
}

INSTANTIATE_TEST_SUITE_P(Effects, SpacingTest, ::testing::Bool(),
                         [](const auto& info) { return info.param ? "WordArt" : "TextSpacing"; });

TEST_F(TextEffectsTest, WithoutATextTheSpacingLogsAndWordArtStillOutlines) {
    auto image = Make<uikit::Image>(*canvas, "image", {}, {40, 20});
    const std::vector<MeshVertex> plain = Stream(*image);
    auto spacing = image->GetGameObject()->AddComponent<TextSpacing>();
    // Without a text the spacing must hand the mesh on unchanged, besides logging its message.
    EXPECT_EQ(Stream(*image), plain);
    EXPECT_THAT(errors, ::testing::ElementsAre("Missing Text component"));
    // With the spacing switched off, the second message can only come from WordArt, which logs as
    // well but still draws its 8 samples and the original.
    spacing->SetEnabled(false);
    image->GetGameObject()->AddComponent<WordArt>();
    EXPECT_EQ(Stream(*image).size(), 9 * plain.size());
    EXPECT_EQ(errors.size(), 2u);
}

TEST_F(TextEffectsTest, TheGradientRunsFromBottomToTopAndAFlatMeshTakesTheBottomColour) {
    struct Case {
        float height;
        Color32 top, bottom;  // expected at the top and the bottom edge
    };
    const Color32 red{255, 0, 0, 255}, blue{0, 0, 255, 255};
    const Case cases[] = {{20, red, blue}, {0, blue, blue}};
    for (const Case& c : cases) {
        auto image = Make<uikit::Image>(*canvas, "image", {}, {40, c.height});
        image->GetGameObject()->AddComponent<UIGradient>()->SetNewColor(red, blue);
        // The image is centred on y = 0, so with a height of 20 its edges lie at 10 and -10 and
        // the sign of y tells them apart. With height 0 no vertex is above 0 and all must be blue.
        for (const MeshVertex& vertex : Stream(*image))
            EXPECT_EQ(vertex.color, vertex.position.y > 0 ? c.top : c.bottom) << "height " << c.height;
        engine::EngineObject::DestroyImmediate(image->GetGameObject());
    }
    std::vector<MeshVertex> flat(3);  // same y: no span
    for (size_t i = 0; i < flat.size(); ++i) flat[i].position = {float(i), 7, 0};
    // This calls the gradient directly at y = 7, so the bottom colour is shown to depend on the
    // missing span and not on y being 0.
    ApplyGradient(flat, kWhite, kBlack);
    for (const MeshVertex& vertex : flat) EXPECT_EQ(vertex.color, kBlack);
}

TEST_F(TextEffectsTest, TheGradientInterpolatesEachChannelAndTruncates) {
    std::vector<MeshVertex> vertices(3);
    vertices[0].position.y = 0;
    vertices[1].position.y = 10;
    vertices[2].position.y = 3;
    // The lowest and highest y are found among all vertices, whatever their order. The last vertex
    // is 3 / 10 of the way up: red 200 * 0.3 = 60, green 30, blue 100 - 30 = 70 and alpha 55 + 200
    // * 0.3 = 115.
    ApplyGradient(vertices, {200, 100, 0, 255}, {0, 0, 100, 55});
    EXPECT_EQ(vertices[0].color, Color32(0, 0, 100, 55));
    EXPECT_EQ(vertices[1].color, Color32(200, 100, 0, 255));
    EXPECT_EQ(vertices[2].color, Color32(60, 30, 70, 115));
}

TEST_F(TextEffectsTest, WordArtColoursTheTextWithItsGradientOverTheFirstVertices) {
    auto text = MakeText("a");
    auto art = text->GetGameObject()->AddComponent<WordArt>();
    art->GradientTopColor = {255, 0, 0, 255};
    art->GradientBottomColor = {0, 255, 0, 255};
    const std::vector<MeshVertex> drawn = Stream(*text);
    // The default counts give 9 copies, so a ninth of the stream is one copy and the text starts
    // at 8 * n.
    const size_t n = drawn.size() / 9;
    // The highest y is searched within the text's own copy, since the samples are shifted up and
    // down. A single character has just two heights, so each vertex shows one of the pure end
    // colours.
    float top = drawn[8 * n].position.y;
    for (size_t k = 8 * n; k < drawn.size(); ++k) top = std::max(top, drawn[k].position.y);
    for (size_t k = 8 * n; k < drawn.size(); ++k)
        EXPECT_EQ(drawn[k].color,
                  drawn[k].position.y == top ? Color32(255, 0, 0, 255) : Color32(0, 255, 0, 255));
}

}  // namespace
}  // namespace tarvix::ui
