// MeshVertex: one vertex of a UI mesh.
#pragma once

#include "platform/core/Color32.hpp"
#include "platform/core/Vector2.hpp"
#include "platform/core/Vector3.hpp"
#include "platform/core/Vector4.hpp"

namespace tarvix::uikit {

// Positions are in the graphic's local space (canvas units, the pivot at the origin).
struct MeshVertex {
    core::Vector3 position;                   // local position
    core::Vector3 normal{0, 0, -1};           // faces the viewer
    core::Vector4 tangent{1, 0, 0, -1};       // along x
    core::Color32 color{255, 255, 255, 255};  // multiplied with the texture
    core::Vector2 uv0;                        // main texture coordinate
    core::Vector2 uv1;                        // further coordinates for effects
    core::Vector2 uv2;
    core::Vector2 uv3;

    friend bool operator==(const MeshVertex&, const MeshVertex&) = default;
};

}  // namespace tarvix::uikit
