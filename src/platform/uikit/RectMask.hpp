// RectMask: clips the maskable graphics below it to its rectangle, without the stencil.
#pragma once

#include <optional>

#include "platform/core/Rect.hpp"
#include "platform/engine/ScriptBehaviour.hpp"
#include "platform/uikit/RaycastFilter.hpp"

namespace tarvix::uikit {

// The clip is the rectangle's world-space bounds; nested rectangle masks clip to their intersection.
// A point outside the rectangle is no valid ray cast location for the graphics below. Main thread only.
class RectMask : public engine::ScriptBehaviour, public RaycastFilter {
    TARVIX_OBJECT(RectMask)

public:
    RectMask() = default;

    // The rectangle's bounds on the world x-y plane.
    core::Rect WorldBounds() const;

    bool IsRaycastLocationValid(const core::Vector2& screen, const engine::Camera* camera) const override;

    // The intersection of the enabled rectangle masks on `from` and its ancestors, up to the canvas
    // that sorts on its own; nothing when there is none (an empty rectangle when they do not overlap).
    static std::optional<core::Rect> ClipOf(const engine::Transform& from);
};

}  // namespace tarvix::uikit
