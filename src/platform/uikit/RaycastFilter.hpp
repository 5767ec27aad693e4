// RaycastFilter: a component that can refuse pointer hits on the graphics at or below its object.
#pragma once

#include "platform/core/Vector2.hpp"
#include "platform/engine/Camera.hpp"

namespace tarvix::uikit {

// A graphic's ray test asks every filter on its own object and above, up to its canvas; one refusal
// makes the point miss. A filter that is a disabled behaviour is not asked.
class RaycastFilter {
public:
    // `camera` is the event camera of the canvas, null for an overlay canvas.
    virtual bool IsRaycastLocationValid(const core::Vector2& screen, const engine::Camera* camera) const = 0;

protected:
    ~RaycastFilter() = default;
};

}  // namespace tarvix::uikit
