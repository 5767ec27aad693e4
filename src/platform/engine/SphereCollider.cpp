/*
 * Tests a ray against the sphere in world space, and registers the component with its two
 * properties during static initialisation.
 */
#include "platform/engine/SphereCollider.hpp"

#include <algorithm>
#include <cmath>

#include "platform/engine/ComponentRegistry.hpp"
#include "platform/engine/Transform.hpp"
#include "platform/engine/detail/EngineType.hpp"
#include "platform/engine/detail/MemberDecl.hpp"

namespace tarvix::engine {

using core::Vector3;

TARVIX_DEFINE_ENGINE_TYPE(SphereCollider, "Engine.SphereCollider", Collider)

namespace {
[[maybe_unused]] const bool g_declared = [] {
    ComponentRegistry::Register<SphereCollider>();
    detail::MemberDecl<SphereCollider>()
        .Property("center", &SphereCollider::Center, &SphereCollider::SetCenter)
        .Property("radius", &SphereCollider::Radius, &SphereCollider::SetRadius);
    return true;
}();
}  // namespace

std::optional<core::RaycastHit> SphereCollider::Raycast(const Ray& ray, float maxDistance) const {
    const Transform& transform = *GetTransform();
    Vector3 center = transform.TransformPoint(m_center);
    Vector3 scale = transform.LossyScale();
    // Absolute values keep the radius positive under mirroring: a radius of 0.5 with scale (1, -3,
    // 2) gives 1.5.
    float radius = std::abs(m_radius) * std::max({std::abs(scale.x), std::abs(scale.y), std::abs(scale.z)});
    Vector3 toCenter = center - ray.origin;
    float along = Vector3::Dot(toCenter, ray.direction);
    // Squared distance from the centre to the ray's line by Pythagoras, which holds for a
    // direction of unit length.
    float squaredGap = toCenter.SqrMagnitude() - along * along;
    float squaredRadius = radius * radius;
    if (squaredGap > squaredRadius) return std::nullopt;
    // The nearer of the two crossings: with the centre 10 ahead on the line and a radius of 2,
    // this is 10 - 2 = 8. The test above keeps the root's argument from being negative.
    float distance = along - std::sqrt(squaredRadius - squaredGap);
    if (distance < 0 || distance > maxDistance) return std::nullopt;  // behind, inside or too far
    Vector3 point = ray.GetPoint(distance);
    return core::RaycastHit{point, (point - center).Normalized(), distance,
                            core::Ref<core::Object>(const_cast<SphereCollider*>(this))};
}

}  // namespace tarvix::engine
