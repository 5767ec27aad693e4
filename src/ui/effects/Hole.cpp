/*
 * Inverts a mask's hit test, so points inside the rectangle are rejected and points outside are
 * accepted.
 */
#include "ui/effects/Hole.hpp"

#include "platform/uikit/RectTransformUtility.hpp"

namespace tarvix::ui {

TARVIX_DEFINE_TYPE(Hole, "Hole", uikit::Mask)

bool Hole::IsRaycastLocationValid(const core::Vector2& screen, const engine::Camera* camera) const {
    if (!IsActiveAndEnabled()) return true;
    auto* rect = dynamic_cast<engine::RectTransform*>(GetTransform());
    // Without a RectTransform there is no hole, and every point stays valid.
    return !rect || !uikit::RectTransformUtility::RectangleContainsScreenPoint(*rect, screen, camera);
}

}  // namespace tarvix::ui
