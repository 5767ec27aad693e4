/*
 * Works out a UI rectangle from its anchors, pivot and size delta, and converts between anchored
 * and local positions. The local position is what is stored; the anchored position and the offsets
 * are derived from it on each call, through the parent's current rectangle. Setters that change an
 * anchor, the pivot or the size therefore go through KeepingPlacement, which records the anchored
 * positions, applies the change and writes them back as new local positions.
 */
#include "platform/engine/RectTransform.hpp"

#include <vector>

#include "platform/engine/ComponentRegistry.hpp"
#include "platform/engine/detail/EngineType.hpp"
#include "platform/engine/detail/MemberDecl.hpp"

namespace tarvix::engine {

using core::Rect;
using core::Vector2;
using core::Vector3;

TARVIX_DEFINE_ENGINE_TYPE(RectTransform, "Engine.RectTransform", Transform)

namespace {

// Interpolates each axis by its own fraction. t is not clamped, so a pivot outside 0 to 1 gives a
// point beyond the anchors.
Vector2 Mix(const Vector2& a, const Vector2& b, const Vector2& t) {
    return {a.x + (b.x - a.x) * t.x, a.y + (b.y - a.y) * t.y};
}

[[maybe_unused]] const bool g_declared = [] {
    ComponentRegistry::Register<RectTransform>();
    detail::MemberDecl<RectTransform>()
        .Property("anchorMin", &RectTransform::AnchorMin, &RectTransform::SetAnchorMin)
        .Property("anchorMax", &RectTransform::AnchorMax, &RectTransform::SetAnchorMax)
        .Property("pivot", &RectTransform::Pivot, &RectTransform::SetPivot)
        .Property("sizeDelta", &RectTransform::SizeDelta, &RectTransform::SetSizeDelta)
        .Property("anchoredPosition", &RectTransform::AnchoredPosition, &RectTransform::SetAnchoredPosition)
        .Property("anchoredPosition3D", &RectTransform::AnchoredPosition3D,
                  &RectTransform::SetAnchoredPosition3D)
        .Property("offsetMin", &RectTransform::OffsetMin, &RectTransform::SetOffsetMin)
        .Property("offsetMax", &RectTransform::OffsetMax, &RectTransform::SetOffsetMax);
    return true;
}();

}  // namespace

Rect RectTransform::ParentRect() const {
    // The cast gives null both for a missing parent and for a parent that is a plain Transform.
    auto* parent = dynamic_cast<const RectTransform*>(Parent());
    return parent ? parent->GetRect() : Rect{};
}

// With a parent spanning x -100 to 100, anchors at 0 and 0.5 and a pivot of 0.5, the fraction is
// 0.25 and the reference x is -100 + 200 * 0.25 = -50.
Vector2 RectTransform::AnchorReference() const {
    Rect parent = ParentRect();
    Vector2 fraction = Mix(m_anchorMin, m_anchorMax, m_pivot);
    return {parent.x + parent.width * fraction.x, parent.y + parent.height * fraction.y};
}

// Climbs through ParentRect to the topmost rectangle on each call; nothing is cached. A parent 200
// wide, anchors at 0 and 1 and a size delta of -20 give a width of 180, and a pivot of 0.5 then
// puts x at -90.
Rect RectTransform::GetRect() const {
    Rect parent = ParentRect();
    Vector2 size{parent.width * (m_anchorMax.x - m_anchorMin.x) + m_sizeDelta.x,
                 parent.height * (m_anchorMax.y - m_anchorMin.y) + m_sizeDelta.y};
    return {-m_pivot.x * size.x, -m_pivot.y * size.y, size.x, size.y};
}

Vector2 RectTransform::AnchoredPosition() const {
    Vector2 reference = AnchorReference();
    return {LocalPosition().x - reference.x, LocalPosition().y - reference.y};
}

void RectTransform::SetAnchoredPosition(const Vector2& position) {
    Vector2 reference = AnchorReference();
    SetLocalPosition({reference.x + position.x, reference.y + position.y, LocalPosition().z});
}

Vector3 RectTransform::AnchoredPosition3D() const {
    Vector2 planar = AnchoredPosition();
    return {planar.x, planar.y, LocalPosition().z};
}

void RectTransform::SetAnchoredPosition3D(const Vector3& position) {
    SetAnchoredPosition({position.x, position.y});
    // SetAnchoredPosition kept the old z, so z is written last, with the x and y just set.
    SetLocalPosition({LocalPosition().x, LocalPosition().y, position.z});
}

// Descends only through RectTransform children. Rectangles below any other child see an empty
// parent, so a change up here cannot move their reference points.
void RectTransform::CollectPlacements(std::vector<std::pair<RectTransform*, Vector2>>& placements) {
    placements.emplace_back(this, AnchoredPosition());
    for (int32_t i = 0; i < ChildCount(); ++i) {
        if (auto* child = dynamic_cast<RectTransform*>(GetChild(i))) child->CollectPlacements(placements);
    }
}

template <class F>
void RectTransform::KeepingPlacement(F&& change) {
    std::vector<std::pair<RectTransform*, Vector2>> placements;
    // Must run before the change: afterwards the old local positions would be measured from the
    // new reference points. If a parent with pivot 0.5 widens from 100 to 200, the reference of a
    // child anchored at its right edge moves from 50 to 100, so a child at anchored x -10 goes
    // from local 40 to 90.
    CollectPlacements(placements);
    change();
    for (auto& [rect, position] : placements) rect->SetAnchoredPosition(position);
}

void RectTransform::SetAnchorMin(const Vector2& anchor) {
    KeepingPlacement([&] { m_anchorMin = anchor; });
}
void RectTransform::SetAnchorMax(const Vector2& anchor) {
    KeepingPlacement([&] { m_anchorMax = anchor; });
}
void RectTransform::SetPivot(const Vector2& pivot) {
    KeepingPlacement([&] { m_pivot = pivot; });
}
void RectTransform::SetSizeDelta(const Vector2& size) {
    KeepingPlacement([&] { m_sizeDelta = size; });
}

Vector2 RectTransform::OffsetMin() const {
    Vector2 position = AnchoredPosition();
    return {position.x - m_sizeDelta.x * m_pivot.x, position.y - m_sizeDelta.y * m_pivot.y};
}

Vector2 RectTransform::OffsetMax() const {
    Vector2 position = AnchoredPosition();
    return {position.x + m_sizeDelta.x * (1 - m_pivot.x), position.y + m_sizeDelta.y * (1 - m_pivot.y)};
}

// Moves the lower-left corner and keeps the upper-right one, which is read first because it
// depends on the size and position set below. With pivot 0.5, size 100 and position 0, an offset
// of -70 gives size 50 + 70 = 120 and position -70 + 60 = -10, so the upper offset stays 50.
void RectTransform::SetOffsetMin(const Vector2& offset) {
    Vector2 max = OffsetMax();
    Vector2 size{max.x - offset.x, max.y - offset.y};
    SetSizeDelta(size);
    SetAnchoredPosition({offset.x + size.x * m_pivot.x, offset.y + size.y * m_pivot.y});
}

void RectTransform::SetOffsetMax(const Vector2& offset) {
    Vector2 min = OffsetMin();
    Vector2 size{offset.x - min.x, offset.y - min.y};
    SetSizeDelta(size);
    SetAnchoredPosition({min.x + size.x * m_pivot.x, min.y + size.y * m_pivot.y});
}

std::array<Vector3, 4> RectTransform::GetLocalCorners() const {
    Rect r = GetRect();
    return {Vector3(r.XMin(), r.YMin(), 0), Vector3(r.XMin(), r.YMax(), 0), Vector3(r.XMax(), r.YMax(), 0),
            Vector3(r.XMax(), r.YMin(), 0)};
}

// The corners keep their local order, so under a rotation the first need not be the lowest in the
// world.
std::array<Vector3, 4> RectTransform::GetWorldCorners() const {
    std::array<Vector3, 4> corners = GetLocalCorners();
    for (Vector3& corner : corners) corner = TransformPoint(corner);
    return corners;
}

}  // namespace tarvix::engine
