/*
 * Converts between directions, cubemap texels and panorama pixels, and measures how much of the
 * sphere a texel covers. DirectionFromCubemapTexel and GetTexelIndexFromDirection are inverses
 * face by face, up to rounding to a texel, so a changed sign in one needs the matching change in
 * the other.
 */
#include "world/lighting/bake/CubemapTexels.hpp"

#include <algorithm>
#include <cmath>
#include <numbers>

#include "platform/core/Quaternion.hpp"

namespace tarvix::world {

// The signed solid angle of the rectangle from the face centre to (x, y), on a plane at distance
// 1.
float CubemapTexels::AreaElement(float x, float y) { return std::atan2(x * y, std::sqrt(x * x + y * y + 1)); }

float CubemapTexels::DifferentialSolidAngle(float textureSize, float U, float V) {
    float inv = 1.0f / textureSize;
    // Half a texel moves from corner to centre, and the range becomes −1 to 1, where `inv` is half
    // a texel's width.
    float u = 2.0f * (U + inv / 2) - 1;
    float v = 2.0f * (V + inv / 2) - 1;
    // The four corner terms combine to the area between them. A one-texel face has corners at ±1
    // and gives 4 × π/6 = 2π/3, a sixth of the sphere.
    return AreaElement(u - inv, v - inv) - AreaElement(u - inv, v + inv) - AreaElement(u + inv, v - inv) +
           AreaElement(u + inv, v + inv);
}

core::Vector3 CubemapTexels::DirectionFromCubemapTexel(int32_t face, float u, float v) {
    core::Vector3 dir;
    switch (face) {
        case 0:
            dir = {1, 1 - 2 * v, 1 - 2 * u};
            break;
        case 1:
            dir = {-1, 1 - 2 * v, 2 * u - 1};
            break;
        case 2:
            dir = {2 * u - 1, 1, 2 * v - 1};
            break;
        case 3:
            dir = {2 * u - 1, -1, 1 - 2 * v};
            break;
        case 4:
            dir = {2 * u - 1, 1 - 2 * v, 1};
            break;
        case 5:
            dir = {1 - 2 * u, 1 - 2 * v, -1};
            break;
        default:
            return core::Vector3::Zero();
    }
    return dir.Normalized();
}

int32_t CubemapTexels::FindFace(const core::Vector3& dir) {
    float ax = std::abs(dir.x), ay = std::abs(dir.y), az = std::abs(dir.z);
    if (ax >= ay && ax >= az) return dir.x >= 0 ? 0 : 1;
    if (ay >= az) return dir.y >= 0 ? 2 : 3;
    return dir.z >= 0 ? 4 : 5;
}

int32_t CubemapTexels::GetTexelIndexFromDirection(const core::Vector3& dir, int32_t cubemapSize) {
    float u = 0, v = 0;
    // Dividing by the signed dominant component projects onto the face, so `dir` need not be unit
    // length but must not be zero. The sign of that divisor is why opposite faces use different
    // signs.
    switch (FindFace(dir)) {
        case 0:
            v = (1 - dir.y / dir.x) / 2;
            u = (1 - dir.z / dir.x) / 2;
            break;
        case 1:
            v = (1 + dir.y / dir.x) / 2;
            u = (1 - dir.z / dir.x) / 2;
            break;
        case 2:
            u = (1 + dir.x / dir.y) / 2;
            v = (1 + dir.z / dir.y) / 2;
            break;
        case 3:
            u = (1 - dir.x / dir.y) / 2;
            v = (1 + dir.z / dir.y) / 2;
            break;
        case 4:
            u = (1 + dir.x / dir.z) / 2;
            v = (1 - dir.y / dir.z) / 2;
            break;
        default:
            u = (1 + dir.x / dir.z) / 2;
            v = (1 + dir.y / dir.z) / 2;
            break;
    }
    // With size 4, u = 1 would give column 4, the start of the next row; just below 1 it gives 3.
    if (u == 1) u = 0.999999f;
    if (v == 1) v = 0.999999f;
    auto size = static_cast<float>(cubemapSize);
    return static_cast<int32_t>(v * size) * cubemapSize + static_cast<int32_t>(u * size);
}

core::Vector2 CubemapTexels::ToRadialCoords(const core::Vector3& coords) {
    core::Vector3 n = (core::Quaternion::Euler(0, 90, 0) * coords).Normalized();
    constexpr float pi = std::numbers::pi_v<float>;
    // Straight up gives v = 1 and straight down 0. The clamp keeps rounding from pushing acos
    // outside its domain.
    return {0.5f - std::atan2(n.z, n.x) / (2 * pi), 1 - std::acos(std::clamp(n.y, -1.0f, 1.0f)) / pi};
}

// Coordinates of exactly 1 are not caught here, so the caller has to clamp the index.
int32_t CubemapTexels::UVtoTextureIndex(const core::Vector2& uv, int32_t width, int32_t height) {
    return static_cast<int32_t>(uv.x * static_cast<float>(width)) +
           width * static_cast<int32_t>(uv.y * static_cast<float>(height));
}

core::Color CubemapTexels::AddSun(const core::Color& c) {
    // An alpha of 1 gives a factor of about 3.86. Once the product is 1 or less, as for alpha
    // 0.05, the factor is 0 and the colour turns black.
    float k = std::max(0.0f, std::log2(c.a * 14.48538f));
    return {c.r * k, c.g * k, c.b * k, c.a};
}

}  // namespace tarvix::world
