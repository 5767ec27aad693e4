// Hole: a stencil mask whose inside lets pointer events through to what lies below.
#pragma once

#include "platform/uikit/Mask.hpp"

namespace tarvix::ui {

// While active and enabled, a point is a valid ray cast location for the graphics at and below its
// object only outside its rectangle (the inverse of the mask's test); otherwise every point is valid.
class Hole final : public uikit::Mask {
    TARVIX_OBJECT(Hole)

public:
    Hole() = default;

    bool IsRaycastLocationValid(const core::Vector2& screen, const engine::Camera* camera) const override;
};

}  // namespace tarvix::ui
