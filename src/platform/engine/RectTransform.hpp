// RectTransform: the transform of a UI rectangle placed by anchors in its parent's rectangle.
#pragma once

#include <array>
#include <utility>
#include <vector>

#include "platform/core/Rect.hpp"
#include "platform/core/Vector2.hpp"
#include "platform/engine/Transform.hpp"

namespace tarvix::engine {

// The anchors are fractions of the parent's rectangle (a parent without one counts as an empty
// rectangle at its origin); the anchored position is the pivot's offset from the anchor reference
// point, the size delta what the rectangle adds to the distance between its anchors. Anchored
// position and size delta are what stays when the anchors, the pivot or the parent's size change:
// the local position follows. Added to an object (or made with one), it takes the place of its
// Transform. Main thread only.
class RectTransform final : public Transform {
    TARVIX_OBJECT(RectTransform)

public:
    RectTransform() = default;

    const core::Vector2& AnchorMin() const { return m_anchorMin; }
    void SetAnchorMin(const core::Vector2& anchor);
    const core::Vector2& AnchorMax() const { return m_anchorMax; }
    void SetAnchorMax(const core::Vector2& anchor);
    const core::Vector2& Pivot() const { return m_pivot; }
    void SetPivot(const core::Vector2& pivot);
    const core::Vector2& SizeDelta() const { return m_sizeDelta; }
    void SetSizeDelta(const core::Vector2& size);

    core::Vector2 AnchoredPosition() const;
    void SetAnchoredPosition(const core::Vector2& position);
    core::Vector3 AnchoredPosition3D() const;
    void SetAnchoredPosition3D(const core::Vector3& position);
    // Lower-left and upper-right corners relative to the anchors.
    core::Vector2 OffsetMin() const;
    void SetOffsetMin(const core::Vector2& offset);
    core::Vector2 OffsetMax() const;
    void SetOffsetMax(const core::Vector2& offset);

    // The rectangle in its own local space: the pivot at the origin.
    core::Rect GetRect() const;
    // Bottom-left, top-left, top-right, bottom-right; in local space or world space.
    std::array<core::Vector3, 4> GetLocalCorners() const;
    std::array<core::Vector3, 4> GetWorldCorners() const;

    // Its parent's rectangle in the parent's local space; empty without a RectTransform parent.
    core::Rect ParentRect() const;

private:
    // Runs a change to this rectangle keeping the anchored positions of it and every rectangle below.
    template <class F>
    void KeepingPlacement(F&& change);
    void CollectPlacements(std::vector<std::pair<RectTransform*, core::Vector2>>& placements);
    core::Vector2 AnchorReference() const;  // where the anchored position counts from

    core::Vector2 m_anchorMin{0.5f, 0.5f};  // fractions of the parent's rectangle
    core::Vector2 m_anchorMax{0.5f, 0.5f};
    core::Vector2 m_pivot{0.5f, 0.5f};    // fraction of the own rectangle at the local origin
    core::Vector2 m_sizeDelta{100, 100};  // size beyond the anchors' distance, in parent units
};

}  // namespace tarvix::engine
