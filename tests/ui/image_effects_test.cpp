// The image effects and shapes: the mirror, the polygon, the radar chart, and the raycast and stencil
// components.
#include <gmock/gmock.h>

#include <cmath>

#include "effects_fixture.hpp"
#include "platform/core/Exception.hpp"
#include "platform/engine/Screen.hpp"
#include "platform/uikit/EventSystem.hpp"
#include "platform/uikit/Image.hpp"
#include "platform/uikit/Mask.hpp"
#include "platform/uikit/RawImage.hpp"
#include "ui/effects/Hole.hpp"
#include "ui/effects/HoleImage.hpp"
#include "ui/effects/NoDrawingRayCast.hpp"
#include "ui/effects/UIBlock.hpp"
#include "ui/effects/UIImageMirror.hpp"
#include "ui/effects/UIPolygon.hpp"
#include "ui/effects/Vesk_RadarChart.hpp"

namespace tarvix::ui {
namespace {

using core::Vector2;
using uikit::MeshVertex;

class ImageEffectsTest : public testing::EffectsFixture {
protected:
    // A 100 x 50 graphic whose rectangle spans 0..100 and 0..50 in local space.
    template <class T>
    core::Ref<T> MakeCornered() {
        auto graphic = Make<T>(*canvas, "graphic", {}, {100, 50});
        // A pivot at the corner makes local coordinates start at 0; with a centred one the width
        // would run from -50 to 50 and the spans below would not hold.
        graphic->Rect()->SetPivot({0, 0});
        return graphic;
    }
    static void Rebuild(uikit::Graphic& graphic) {
        // Marking first makes the mesh anew even after a plain field write, such as a change of
        // mMirrorType, that may mark nothing itself.
        graphic.SetVerticesDirty();
        graphic.Rebuild();
    }
};

TEST_F(ImageEffectsTest, TheMirrorAddsTheReflectionBeyondTheRightOrTopEdgeWithTheSameTextureCoordinates) {
    struct Case {
        eMirrorType type;
        float (*coordinate)(const MeshVertex&);
        float low, high;  // the copy's span
    };
    const Case cases[] = {
        {eMirrorType::eHor, [](const MeshVertex& v) { return v.position.x; }, 100, 200},
        {eMirrorType::eVer, [](const MeshVertex& v) { return v.position.y; }, 50, 100},
    };
    for (const Case& c : cases) {
        auto image = MakeCornered<uikit::Image>();
        Rebuild(*image);
        // This is a copy, because the second rebuild below replaces the mesh it came from.
        const std::vector<MeshVertex> plain = image->Mesh().Vertices();
        auto mirror = image->GetGameObject()->AddComponent<UIImageMirror>();
        mirror->mMirrorType = c.type;
        Rebuild(*image);
        const std::vector<MeshVertex>& drawn = image->Mesh().Vertices();
        ASSERT_EQ(drawn.size(), 2 * plain.size());
        // Two quads of two triangles each; the second set is the first with 4 added, so it draws
        // the reflected vertices 4 to 7.
        EXPECT_EQ(image->Mesh().Indices(), (std::vector<int32_t>{0, 1, 2, 0, 2, 3, 4, 5, 6, 4, 6, 7}));
        // The search starts from a vertex of the copy and not from 0, which would lower the
        // minimum below the copy's real span.
        float low = c.coordinate(drawn[4]), high = low;
        for (size_t i = 0; i < plain.size(); ++i) {
            EXPECT_EQ(drawn[i], plain[i]);
            // The copy reuses the texture coordinates while its positions are flipped; that is
            // what makes the picture appear reflected.
            EXPECT_EQ(drawn[4 + i].uv0, plain[i].uv0);
            EXPECT_EQ(drawn[4 + i].color, plain[i].color);
            low = std::min(low, c.coordinate(drawn[4 + i]));
            high = std::max(high, c.coordinate(drawn[4 + i]));
        }
        EXPECT_FLOAT_EQ(low, c.low);
        EXPECT_FLOAT_EQ(high, c.high);
        // The next case makes its own image, so this one goes at once and not at the end of a
        // frame.
        engine::EngineObject::DestroyImmediate(image->GetGameObject());
    }
}

TEST_F(ImageEffectsTest, TheMirrorDoublesRawAndSlicedImagesAndLeavesOtherGraphicsAlone) {
    auto raw = MakeCornered<uikit::RawImage>();
    raw->GetGameObject()->AddComponent<UIImageMirror>();
    Rebuild(*raw);
    // A plain raw image is one quad of four vertices, and its reflection brings it to eight.
    EXPECT_EQ(raw->Mesh().VertexCount(), 8);
    auto text = MakeText("ab");
    Rebuild(*text);
    const std::vector<MeshVertex> plain = text->Mesh().Vertices();
    text->GetGameObject()->AddComponent<UIImageMirror>();
    Rebuild(*text);
    EXPECT_EQ(text->Mesh().Vertices(), plain);
}

TEST_F(ImageEffectsTest, FixUVPullsTheFarVerticesInByOneAndAHalfPixels) {
    // One and a half pixels as a fraction of the screen: at 800 x 600 that is 0.001875 across and
    // 0.0025 up.
    const float du = 1.5f / float(engine::Screen::Width()), dv = 1.5f / float(engine::Screen::Height());
    struct Case {
        eMirrorType type;
        std::array<Vector2, 4> shift;
    };
    const Case cases[] = {
        {eMirrorType::eHor, {Vector2(0, 0), Vector2(0, 0), Vector2(-du, 0), Vector2(-du, 0)}},
        {eMirrorType::eVer, {Vector2(0, 0), Vector2(0, -dv), Vector2(0, -dv), Vector2(0, 0)}},
    };
    for (const Case& c : cases) {
        auto mirror = MakeCornered<uikit::Image>()->GetGameObject()->AddComponent<UIImageMirror>();
        mirror->mMirrorType = c.type;
        // The vertices start from default coordinates of zero, so what FixUV leaves in them is the
        // shift itself.
        mirror->mVerts.assign(4, MeshVertex());
        mirror->FixUV();
        for (size_t i = 0; i < 4; ++i) {
            EXPECT_FLOAT_EQ(mirror->mVerts[i].uv0.x, c.shift[i].x) << i;
            EXPECT_FLOAT_EQ(mirror->mVerts[i].uv0.y, c.shift[i].y) << i;
        }
    }
}

TEST_F(ImageEffectsTest, DrawPolygonFiveMakesSixQuadsWithFiveCornersAtPivotTimesSize) {
    auto polygon = Make<UIPolygon>(*canvas, "polygon", {}, {100, 60});
    polygon->DrawPolygon(5);
    // One entry for each corner and one more that closes the outline at the first corner.
    EXPECT_EQ(polygon->VerticesDistances->Length(), 6);
    engine::FrameLoop::Step();  // the size follows the rectangle every frame
    // Of 100 x 60 the shorter side counts. Half of it is the corner radius, hence the 30 below.
    EXPECT_FLOAT_EQ(polygon->size, 60);
    Rebuild(*polygon);
    const std::vector<MeshVertex>& vertices = polygon->Mesh().Vertices();
    ASSERT_EQ(vertices.size(), 24u);
    for (size_t quad = 0; quad < 5; ++quad) {
        // In a quad, vertex 1 is the new outer corner, vertex 0 the previous one, and 2 and 3 are
        // the inner points, which fall on the centre when the polygon is filled.
        const core::Vector3& corner = vertices[4 * quad + 1].position;
        EXPECT_NEAR(std::hypot(corner.x, corner.y), 30, 1e-4) << "corner " << quad;
        EXPECT_EQ(vertices[4 * quad + 2].position, core::Vector3()) << "filled: to the centre";
    }
    EXPECT_EQ(vertices[0].position, core::Vector3());  // the first quad starts at the centre
    // Vertex 21 is vertex 1 of the sixth quad (4 * 5 + 1). DrawPolygon leaves the closing distance
    // at 0, so the mesh must take the first corner's distance there, or the outline would end at
    // the centre.
    EXPECT_NEAR(vertices[21].position.x, vertices[1].position.x, 1e-4);  // the last closes at corner 0
    EXPECT_NEAR(vertices[21].position.y, vertices[1].position.y, 1e-4);
    EXPECT_EQ(vertices[20].position, vertices[17].position);  // each quad starts at the previous corner
}

TEST_F(ImageEffectsTest, ARingKeepsItsThicknessWithinHalfTheSize) {
    auto polygon = Make<UIPolygon>(*canvas, "polygon", {}, {40, 80});
    polygon->fill = false;
    polygon->thickness = 50;
    polygon->DrawPolygon(4);
    engine::FrameLoop::Step();
    // The shorter side is 40, so the frame step cuts a thickness of 50 down to 20, the full
    // radius.
    EXPECT_FLOAT_EQ(polygon->thickness, 20);
    // The new thickness is set after the step and is below the limit, so the rebuild uses 5 as it
    // stands.
    polygon->thickness = 5;
    Rebuild(*polygon);
    const std::vector<MeshVertex>& vertices = polygon->Mesh().Vertices();
    // Four sides and the closing one give five quads of four vertices.
    ASSERT_EQ(vertices.size(), 20u);
    const core::Vector3& outer = vertices[5].position;  // corner 1
    const core::Vector3& inner = vertices[6].position;
    EXPECT_NEAR(std::hypot(outer.x, outer.y), 20, 1e-4);
    EXPECT_NEAR(std::hypot(inner.x, inner.y), 15, 1e-4);    // outer (-20) + thickness
    EXPECT_EQ(vertices[7].position, vertices[2].position);  // the previous inner point
}

TEST_F(ImageEffectsTest, SetRatioChangesOnlyCornersWithinTheArray) {
    auto polygon = Make<UIPolygon>(*canvas, "polygon", {}, {100, 60});
    polygon->DrawPolygon(3);
    // Three sides have entries 0 to 3, so -1 and 4 are passed over and only 2 is written. The
    // closing entry still reads 0 before the mesh is built.
    for (int32_t index : {-1, 4, 2}) polygon->SetRatio(index, 0.25f);
    EXPECT_EQ(std::vector<float>(polygon->VerticesDistances->begin(), polygon->VerticesDistances->end()),
              (std::vector<float>{1, 1, 0.25f, 0}));
    auto distances = core::MakeRef<UIPolygon::Distances>(std::initializer_list<float>{0.5f, 1});
    polygon->DrawPolygon(2, distances, 45);
    // The polygon holds the array it was given, even though two entries are too few for two sides;
    // the length is settled only when the mesh is built.
    EXPECT_EQ(polygon->VerticesDistances, distances);
    EXPECT_FLOAT_EQ(polygon->rotation, 45);
    polygon->DrawPolygon(2, distances);
    // Leaving out the rotation sets it back to 0 and does not keep the earlier 45.
    EXPECT_FLOAT_EQ(polygon->rotation, 0);
    Rebuild(*polygon);  // two entries for two sides: replaced by three ones
    EXPECT_EQ(polygon->VerticesDistances->Length(), 3);
}

TEST_F(ImageEffectsTest, APolygonWithoutSidesDrawsNothingAndNegativeSidesAreRefused) {
    auto polygon = Make<UIPolygon>(*canvas, "polygon", {}, {100, 60});
    polygon->DrawPolygon(0);
    Rebuild(*polygon);
    EXPECT_EQ(polygon->Mesh().VertexCount(), 0);
    EXPECT_THROW(polygon->DrawPolygon(-2), core::Exception);
    // The refusal comes before anything is stored, so the count from the earlier call stands.
    EXPECT_EQ(polygon->sides, 0);
}

class RadarChartTest : public ImageEffectsTest {
protected:
    void SetUp() override {
        ImageEffectsTest::SetUp();
        chart = Make<Vesk_RadarChart>(*canvas, "chart", {}, {200, 200});
    }
    Vector2 HandlePosition(int32_t i) const { return (*chart->_handlers)[i]->Rect()->AnchoredPosition(); }
    static void ExpectNear(Vector2 actual, Vector2 expected) {
        EXPECT_NEAR(actual.x, expected.x, 1e-3);
        EXPECT_NEAR(actual.y, expected.y, 1e-3);
    }
    core::Ref<Vesk_RadarChart> chart;
};

TEST_F(RadarChartTest, PointsGoCounterClockwiseFromTheTopAtRadius100) {
    chart->_pointCount = 5;
    chart->InitPoint();
    ASSERT_EQ(chart->_points->Count(), 5);
    for (int32_t i = 0; i < 5; ++i) {
        // Five axes lie 72 degrees apart, starting at 90, which is straight up. Point 0 is at (0,
        // 100), and point 1 at 162 degrees is near (-95.1, 30.9), to the left and so
        // counter-clockwise.
        const float a = (90.0f + 72.0f * float(i)) * 3.14159265f / 180;
        EXPECT_EQ((*chart->_points)[i]->Name(), "Point" + std::to_string(i));
        ExpectNear((*chart->_points)[i]->AnchoredPosition(), {100 * std::cos(a), 100 * std::sin(a)});
    }
    chart->InitPoint();  // the old points go at once
    // Without the removal there would be ten children. No frame is stepped in between, so the old
    // points cannot wait for the end of a frame to go.
    EXPECT_EQ(chart->GetTransform()->ChildCount(), 5);
}

TEST_F(RadarChartTest, HandlesSitOnThePointsUnlessEveryAxisHasAValue) {
    chart->_pointCount = 5;
    chart->_distance = 2;
    // Four ratios for five axes: the array is too short, so neither it nor the distance of 2 has
    // an effect and the handles stay on the points.
    chart->_handlerRadio =
        core::MakeRef<Vesk_RadarChart::Ratios>(std::initializer_list<float>{0.5f, 0.5f, 0.5f, 0.5f});
    chart->_pointColor = {1, 0, 0, 1};
    chart->InitPoint();
    chart->InitHandlers();
    for (int32_t i = 0; i < 5; ++i) ExpectNear(HandlePosition(i), (*chart->_points)[i]->AnchoredPosition());
    auto* handler = (*chart->_handlers)[0].get();
    EXPECT_EQ(handler->Name(), "Handler0");
    EXPECT_EQ(handler->Image()->Color(), core::Color(1, 0, 0, 1));
    EXPECT_EQ(handler->Rect()->SizeDelta(), Vector2(10, 10));
    EXPECT_FLOAT_EQ(handler->GetScale(), 1);

    // With one ratio for each axis they now apply. These calls only store values; the handles move
    // when ReBuild runs.
    chart->_handlerRadio =
        core::MakeRef<Vesk_RadarChart::Ratios>(std::initializer_list<float>{0.5f, 0.25f, 1, 0, 0.5f});
    chart->SetRatio(4, 0.1f);
    chart->SetRatio(5, 9);  // past the array: ignored
    chart->SetDistance(1.5f);
    EXPECT_FLOAT_EQ(chart->GetDistance(), 1.5f);
    chart->ReBuild();
    // Five points and five new handles; leftover handles would raise the count.
    EXPECT_EQ(chart->GetTransform()->ChildCount(), 10);  // the old handles are gone
    const float values[] = {0.5f, 0.25f, 1, 0, 0.1f};
    for (int32_t i = 0; i < 5; ++i)
        ExpectNear(HandlePosition(i), (*chart->_points)[i]->AnchoredPosition() * (values[i] * 1.5f));
}

TEST_F(RadarChartTest, TrianglesWaitUntilEveryHandleExists) {
    Rebuild(*chart);  // no handles yet
    // The single vertex is the centre, which is there even when no triangle can be drawn.
    EXPECT_EQ(chart->Mesh().VertexCount(), 1);
    EXPECT_EQ(chart->Mesh().IndexCount(), 0);
    chart->InitPoint();
    chart->InitHandlers();
    Rebuild(*chart);
    EXPECT_EQ(chart->Mesh().VertexCount(), 4);
    // Vertex 0 is the centre and 1 to 3 are the handles of the default three axes. The last
    // triangle joins the last handle to the first and closes the shape.
    EXPECT_EQ(chart->Mesh().Indices(), (std::vector<int32_t>{0, 2, 1, 0, 3, 2, 0, 3, 1}));
    EXPECT_EQ(chart->Mesh().Vertices()[1].position, (*chart->_handlers)[0]->GetTransform()->LocalPosition());
    // The count now exceeds the three handles that exist. The mesh must drop its triangles and not
    // read past the array.
    chart->_pointCount = 5;  // more axes than handles
    Rebuild(*chart);
    EXPECT_EQ(chart->Mesh().IndexCount(), 0);
    chart->InitPoint();
    chart->InitHandlers();
    // The array still has five slots, but one handle is destroyed. The mesh has to notice that and
    // not only compare lengths.
    engine::EngineObject::DestroyImmediate((*chart->_handlers)[2]->GetGameObject());
    Rebuild(*chart);
    EXPECT_EQ(chart->Mesh().IndexCount(), 0);
    chart->ReBuild();
    engine::FrameLoop::Step();  // the chart marks its mesh every frame
    // Five axes give five triangles, 15 indices. There is no explicit rebuild after ReBuild, so
    // the frame step must have done it.
    EXPECT_EQ(chart->Mesh().IndexCount(), 15);
    EXPECT_TRUE(errors.empty());
}

TEST_F(RadarChartTest, HandlesBeforePointsAreRefused) {
    EXPECT_THAT([&] { chart->InitHandlers(); },
                ::testing::ThrowsMessage<core::Exception>(
                    ::testing::HasSubstr("InitPoint must run before InitHandlers")));
    // The refusal comes before the first handle is made, so no partial set is left below the
    // chart.
    EXPECT_EQ(chart->GetTransform()->ChildCount(), 0);
}

// A hole over a button: the hole's object holds a screen-wide blocker below it.
class HoleTest : public ImageEffectsTest {
protected:
    void SetUp() override {
        ImageEffectsTest::SetUp();
        events = core::MakeRef<engine::GameObject>("events")->AddComponent<uikit::EventSystem>();
        button = Make<uikit::Image>(*canvas, "button", {}, {200, 200});
        auto window = Make<uikit::Image>(*canvas, "window", {}, {40, 40});
        hole = window->GetGameObject()->AddComponent<Hole>();
        hole->SetShowMaskGraphic(false);
        // The blocker is a child of the hole's object, as large as the 800 x 600 screen and
        // centred on it, so outside the hole it covers the button.
        Make<UIBlock>(*window, "blocker", {}, {800, 600});
    }
    std::string TopAt(Vector2 screen) const {
        std::vector<uikit::RaycastResult> hits = events->RaycastAll(screen);
        // The first hit is the topmost one. An empty list is given a name of its own, so a miss
        // shows up in the failure text and does not read past the list.
        return hits.empty() ? "nothing" : hits.front().gameObject->Name();
    }
    core::Ref<uikit::EventSystem> events;
    core::Ref<uikit::Image> button;
    core::Ref<Hole> hole;
};

TEST_F(HoleTest, ClicksPassOnlyInsideTheHole) {
    const struct {
        Vector2 screen;
        // The hole is 40 wide around (400, 300), so it covers 380 to 420 across and 280 to 320 up.
        // (450, 300) is still over the button, which reaches to 500, but outside the hole, so the
        // blocker takes it.
        const char* top;
    } cases[] = {
        {{400, 300}, "button"}, {{415, 290}, "button"}, {{450, 300}, "blocker"}, {{10, 10}, "blocker"}};
    for (const auto& c : cases) EXPECT_EQ(TopAt(c.screen), c.top) << c.screen.x << ", " << c.screen.y;
    // With the hole off, the blocker takes the centre as well, so it was the hole that let the
    // clicks through.
    hole->SetEnabled(false);
    EXPECT_EQ(TopAt({400, 300}), "blocker");
}

TEST_F(ImageEffectsTest, TheInvisibleTargetsDrawNothingAndStillTakeTheirHits) {
    auto events = core::MakeRef<engine::GameObject>("events")->AddComponent<uikit::EventSystem>();
    auto block = Make<UIBlock>(*canvas, "block", {-100, 0}, {50, 50});
    auto receiver = Make<NoDrawingRayCast>(*canvas, "receiver", {100, 0}, {50, 50});
    engine::FrameLoop::Step();
    EXPECT_EQ(block->Mesh().VertexCount(), 0);
    EXPECT_EQ(block->MaterialForRendering(), nullptr);
    EXPECT_EQ(block->MainTexture(), nullptr);
    EXPECT_EQ(receiver->Mesh().VertexCount(), 0);
    receiver->SetVerticesDirty();
    receiver->SetMaterialDirty();
    // The marks are ignored by this graphic, so it never queues a rebuild for a mesh it does not
    // draw.
    EXPECT_FALSE(receiver->VerticesDirty());
    EXPECT_FALSE(receiver->MaterialDirty());
    // Offsets count from the screen's centre at (400, 300), so the targets are at x 300 and x 500.
    // Each is 50 wide, which leaves (400, 300) between them free.
    EXPECT_EQ(events->RaycastAll({300, 300}).front().gameObject->Name(), "block");
    EXPECT_EQ(events->RaycastAll({500, 300}).front().gameObject->Name(), "receiver");
    EXPECT_TRUE(events->RaycastAll({400, 300}).empty());
}

TEST_F(ImageEffectsTest, AHoleImageTestsTheStencilNotEqualBelowMasksAndNotAtAllOutsideThem) {
    auto outside = Make<HoleImage>(*canvas, "outside", {}, {50, 50});
    EXPECT_FALSE(outside->MaterialForRendering()->Stencil().enabled);
    // Without a mask above it the graphic hands out its own material and makes no stencil variant.
    EXPECT_EQ(outside->MaterialForRendering(), outside->GetMaterial());

    auto outer = Make<uikit::Image>(*canvas, "outer", {}, {300, 300});
    outer->GetGameObject()->AddComponent<uikit::Mask>();
    auto inner = Make<uikit::Image>(*outer, "inner", {}, {200, 200});
    inner->GetGameObject()->AddComponent<uikit::Mask>();
    const struct {
        uikit::Image* parent;
        int32_t bits;
    } cases[] = {{outer.get(), 1}, {inner.get(), 3}};
    for (const auto& c : cases) {
        auto image = Make<HoleImage>(*c.parent, "hole image", {}, {50, 50});
        const engine::StencilState& stencil = image->MaterialForRendering()->Stencil();
        EXPECT_TRUE(stencil.enabled);
        // A normal child of a mask draws where the stencil equals these bits; this one draws where
        // it differs, outside the masked shape. It writes no stencil, so its siblings still see
        // the mask unchanged.
        EXPECT_EQ(stencil.compare, engine::StencilCompare::NotEqual);
        EXPECT_EQ(stencil.reference, c.bits);
        EXPECT_EQ(stencil.readMask, c.bits);
        EXPECT_EQ(stencil.writeMask, 0);
        EXPECT_EQ(stencil.operation, engine::StencilOperation::Keep);
        EXPECT_TRUE(stencil.writesColor);
    }
    auto masking = Make<HoleImage>(*outer, "masking", {}, {50, 50});  // carries its own mask
    masking->GetGameObject()->AddComponent<uikit::Mask>();
    // With a Mask on the same object, the image must write its own level for its children, so the
    // operation is Replace and no longer Keep.
    EXPECT_EQ(masking->MaterialForRendering()->Stencil().operation, engine::StencilOperation::Replace);
}

}  // namespace
}  // namespace tarvix::ui
