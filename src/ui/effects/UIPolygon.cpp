/*
 * Draws a polygon or ring as a run of quads around the centre, one step of angle at a time.
 * DrawPolygon and SetRatio only store values, which the next mesh build reads. Update supplies the
 * size and limits the thickness, so a build before the first Update works with size 0.
 * PopulateMesh also repairs the distance array when its length does not fit the number of sides.
 */
#include "ui/effects/UIPolygon.hpp"

#include <algorithm>
#include <cmath>
#include <limits>
#include <numbers>

#include "platform/core/Exception.hpp"

namespace tarvix::ui {

TARVIX_DEFINE_TYPE(UIPolygon, "UIPolygon", uikit::MaskableGraphic)

namespace {

// The most corners a polygon holds: its distances keep one entry more, the closing repeat.
constexpr int32_t kMaxSides = std::numeric_limits<int32_t>::max() - 1;

// `sides` corners at distance 1 and the closing repeat.
core::Ref<UIPolygon::Distances> UnitDistances(int32_t sides) {
    // The upper limit keeps sides + 1 from overflowing. The closing entry is not set here;
    // PopulateMesh fills it.
    if (sides < 0 || sides > kMaxSides)
        throw core::Exception(core::ExceptionKind::ArgumentOutOfRange, "a polygon has 0 to 2147483646 sides");
    auto distances = core::MakeRef<UIPolygon::Distances>(sides + 1);
    for (int32_t i = 0; i < sides; ++i) (*distances)[i] = 1;
    return distances;
}

}  // namespace

// Three entries do not fit the default three sides, which need four, so the first build replaces
// them with unit distances.
UIPolygon::UIPolygon() : VerticesDistances(core::MakeRef<Distances>(3)) {}

void UIPolygon::DrawPolygon(int32_t _sides) {
    // Runs first because it can throw; sides and rotation then keep their old values.
    VerticesDistances = UnitDistances(_sides);
    sides = _sides;
    rotation = 0;
}

void UIPolygon::DrawPolygon(int32_t _sides, core::Ref<Distances> _VerticesDistances) {
    DrawPolygon(_sides, std::move(_VerticesDistances), 0);
}

void UIPolygon::DrawPolygon(int32_t _sides, core::Ref<Distances> _VerticesDistances, float _rotation) {
    sides = _sides;
    // The array is held by reference, so SetRatio and the closing entry written by PopulateMesh
    // change the caller's array too.
    VerticesDistances = std::move(_VerticesDistances);
    rotation = _rotation;
}

void UIPolygon::SetRatio(int32_t index, float ratio) {
    if (VerticesDistances && index >= 0 && index < VerticesDistances->Length())
        (*VerticesDistances)[index] = ratio;
}

void UIPolygon::Update() {
    const core::Vector2 extent = RectSize();
    size = extent.x > extent.y ? extent.y : extent.x;
    thickness = std::clamp(thickness, 0.0f, size / 2);
}

void UIPolygon::PopulateMesh(uikit::MeshBuilder& mesh) {
    mesh.Clear();
    if (sides < 1 || sides > kMaxSides) return;  // no corner to draw, or more than its distances hold
    // An array of any other length is dropped together with its ratios, and all corners return to
    // distance 1.
    if (!VerticesDistances || VerticesDistances->Length() != sides + 1)
        VerticesDistances = UnitDistances(sides);
    Distances& distances = *VerticesDistances;
    distances[sides] = distances[0];
    const float step = 360.0f / static_cast<float>(sides);
    const float pivotX = Rect() ? Rect()->Pivot().x : 0.5f;
    const core::Color32 color = uikit::VertexColor(Color());
    const core::Vector2 uvs[] = {{0, 1}, {1, 1}, {1, 0}, {0, 0}};
    core::Vector2 previousOuter, previousInner;
    for (int32_t i = 0; i <= sides; ++i) {
        // The radius is negative, so a corner lies opposite its angle, and adding the thickness
        // moves towards the centre. With pivot 0.5, size 100, distance 1 and thickness 5, outer is
        // -50 and inner -45; corner 0 without rotation sits at x = -50.
        const float outer = -pivotX * size * distances[i];
        const float inner = outer + thickness;
        const float angle = (static_cast<float>(i) * step + rotation) * std::numbers::pi_v<float> / 180;
        const float c = std::cos(angle), s = std::sin(angle);
        const core::Vector2 corner{outer * c, outer * s};
        const core::Vector2 edge = fill ? core::Vector2() : core::Vector2(inner * c, inner * s);
        // When filled, the last two points are both the centre, so the quad collapses into a
        // triangle.
        const core::Vector2 points[] = {previousOuter, corner, edge, fill ? core::Vector2() : previousInner};
        for (size_t k = 0; k < vbo.size(); ++k) {
            vbo[k] = uikit::MeshVertex();
            vbo[k].position = {points[k].x, points[k].y, 0};
            vbo[k].color = color;
            vbo[k].uv0 = uvs[k];
        }
        mesh.AddQuad(vbo);
        previousOuter = corner;
        previousInner = edge;
    }
}

}  // namespace tarvix::ui
