// VertexGradient: a vertical two-colour gradient over vertices.
#pragma once

#include <span>

#include "platform/core/Color32.hpp"
#include "platform/uikit/MeshVertex.hpp"

namespace tarvix::ui {

// Every vertex's colour becomes the interpolation from `bottom` at the lowest y to `top` at the
// highest (channels truncated to bytes). When all vertices share one y there is no span: every
// vertex takes `bottom`.
void ApplyGradient(std::span<uikit::MeshVertex> vertices, const core::Color32& top,
                   const core::Color32& bottom);

}  // namespace tarvix::ui
