/*
 * Computes the clip that rectangle masks impose on a transform, and refuses pointer hits outside a
 * mask. ClipOf climbs the parents and intersects the WorldBounds of the active masks it meets.
 * IsRaycastLocationValid tests the mask's own rectangle in its own plane instead, so a mask
 * rotated about z accepts hits in a smaller area than its bounds cover.
 */
#include "platform/uikit/RectMask.hpp"

#include <algorithm>

#include "platform/engine/GameObject.hpp"
#include "platform/engine/RectTransform.hpp"
#include "platform/uikit/Canvas.hpp"
#include "platform/uikit/RectTransformUtility.hpp"
#include "platform/uikit/UiType.hpp"

namespace tarvix::uikit {

TARVIX_DEFINE_ENGINE_TYPE(RectMask, "Engine.UI.RectMask", engine::ScriptBehaviour)

namespace {
[[maybe_unused]] const bool g_declared = [] {
    engine::ComponentRegistry::Register<RectMask>();
    return true;
}();

core::Rect Intersect(const core::Rect& a, const core::Rect& b) {
    float left = std::max(a.XMin(), b.XMin());
    float bottom = std::max(a.YMin(), b.YMin());
    float right = std::min(a.XMax(), b.XMax());
    float top = std::min(a.YMax(), b.YMax());
    // For x ranges 0 to 100 and 150 to 200 the width would be -50; it is held at 0, which keeps
    // the result empty.
    return {left, bottom, std::max(0.0f, right - left), std::max(0.0f, top - bottom)};
}
}  // namespace

core::Rect RectMask::WorldBounds() const {
    auto* rect = dynamic_cast<engine::RectTransform*>(GetTransform());
    if (!rect) return {};
    std::array<core::Vector3, 4> corners = rect->GetWorldCorners();
    float left = corners[0].x, right = corners[0].x, bottom = corners[0].y, top = corners[0].y;
    for (const core::Vector3& corner : corners) {
        left = std::min(left, corner.x);
        right = std::max(right, corner.x);
        bottom = std::min(bottom, corner.y);
        top = std::max(top, corner.y);
    }
    return {left, bottom, right - left, top - bottom};
}

bool RectMask::IsRaycastLocationValid(const core::Vector2& screen, const engine::Camera* camera) const {
    auto* rect = dynamic_cast<engine::RectTransform*>(GetTransform());
    return rect && RectTransformUtility::RectangleContainsScreenPoint(*rect, screen, camera);
}

std::optional<core::Rect> RectMask::ClipOf(const engine::Transform& from) {
    std::optional<core::Rect> clip;
    for (const engine::Transform* level = &from; level; level = level->Parent()) {
        const engine::GameObject& object = *level->GetGameObject();
        auto* mask = object.GetComponent<RectMask>();
        if (mask && mask->IsActiveAndEnabled())
            clip = clip ? Intersect(*clip, mask->WorldBounds()) : mask->WorldBounds();
        // Tested after the mask, so a mask on the canvas's own object still counts, while masks
        // above that canvas do not.
        auto* canvas = object.GetComponent<Canvas>();
        if (canvas && (canvas->IsRootCanvas() || canvas->OverrideSorting())) break;
    }
    return clip;
}

}  // namespace tarvix::uikit
