// CubemapTexels: directions, solid angles and texel indices of cubemap faces and panoramas.
#pragma once

#include <cstdint>

#include "platform/core/Color.hpp"
#include "platform/core/Vector2.hpp"
#include "platform/core/Vector3.hpp"

namespace tarvix::world {

// Faces are numbered 0 (+x), 1 (−x), 2 (+y), 3 (−y), 4 (+z), 5 (−z); u (column) and v (row) run from
// 0 to 1 across a face, and a texel index is row × size + column.
struct CubemapTexels {
    static float AreaElement(float x, float y);
    // The solid angle of the texel whose corner is (U, V) on a face of `textureSize` texels a side.
    static float DifferentialSolidAngle(float textureSize, float U, float V);
    // The unit direction through (u, v) of a face; zero for a face outside 0 to 5.
    static core::Vector3 DirectionFromCubemapTexel(int32_t face, float u, float v);
    // The face of the largest absolute component (x wins ties over y, y over z).
    static int32_t FindFace(const core::Vector3& dir);
    // The texel of that face the direction passes through; a coordinate of exactly 1 stays in the
    // last texel.
    static int32_t GetTexelIndexFromDirection(const core::Vector3& dir, int32_t cubemapSize);
    // Panorama coordinates (0 to 1) of a direction turned 90 degrees about the vertical axis.
    static core::Vector2 ToRadialCoords(const core::Vector3& coords);
    static int32_t UVtoTextureIndex(const core::Vector2& uv, int32_t width, int32_t height);
    // Brightens a colour by the log of its alpha (the sun's strength in a panorama).
    static core::Color AddSun(const core::Color& c);
};

}  // namespace tarvix::world
