/*
 * Turns a light's Euler angles into a direction pointing against its forward axis and publishes it
 * with the colour as two global shader vectors.
 */
#include "world/lighting/VirtualLight.hpp"

#include "platform/core/Quaternion.hpp"
#include "platform/engine/ShaderGlobals.hpp"

namespace tarvix::world {

core::Vector3 BackwardOf(const core::Vector3& eulerDegrees) {
    return (core::Quaternion::Euler(eulerDegrees) * core::Vector3::Back()).Normalized();
}

void PublishVirtualLight(std::string_view directionName, const core::Vector3& eulerDegrees,
                         std::string_view colorName, const core::Color& color, float intensity) {
    core::Vector3 direction = BackwardOf(eulerDegrees);
    engine::ShaderGlobals::SetVector(directionName, {direction.x, direction.y, direction.z, 0});
    // Intensity takes the fourth component, so the colour's alpha is dropped.
    engine::ShaderGlobals::SetVector(colorName, {color.r, color.g, color.b, intensity});
}

}  // namespace tarvix::world
