/*
 * Casts a ray against a box by cutting it with three pairs of parallel planes, one pair per local
 * axis. The ray hits when the latest entry comes no later than the earliest exit, and the axis of
 * that entry gives the surface normal.
 */
#include "platform/engine/BoxCollider.hpp"

#include <cmath>
#include <utility>

#include "platform/engine/ComponentRegistry.hpp"
#include "platform/engine/Transform.hpp"
#include "platform/engine/detail/EngineType.hpp"
#include "platform/engine/detail/MemberDecl.hpp"

namespace tarvix::engine {

using core::Vector3;

TARVIX_DEFINE_ENGINE_TYPE(BoxCollider, "Engine.BoxCollider", Collider)

namespace {
[[maybe_unused]] const bool g_declared = [] {
    ComponentRegistry::Register<BoxCollider>();
    detail::MemberDecl<BoxCollider>()
        .Property("center", &BoxCollider::Center, &BoxCollider::SetCenter)
        .Property("size", &BoxCollider::Size, &BoxCollider::SetSize);
    return true;
}();
}  // namespace

std::optional<core::RaycastHit> BoxCollider::Raycast(const Ray& ray, float maxDistance) const {
    const Transform& transform = *GetTransform();
    // The slab test runs in local space, where the box is axis-aligned; the local parameter t maps
    // to the same point in world space.
    Vector3 origin = transform.InverseTransformPoint(ray.origin);
    // Subtracting two transformed points cancels the translation but keeps rotation and scale. The
    // result is not normalized, because that would break the shared t.
    Vector3 direction = transform.InverseTransformPoint(ray.origin + ray.direction) - origin;
    float enter = -INFINITY, leave = INFINITY;
    int enterAxis = -1;
    float enterSign = 0;
    for (int axis = 0; axis < 3; ++axis) {
        float o = origin.*Vector3::kComponents[axis];
        float d = direction.*Vector3::kComponents[axis];
        // A negative size spans the same box as a positive one.
        float half = std::abs(m_size.*Vector3::kComponents[axis]) / 2;
        float low = m_center.*Vector3::kComponents[axis] - half,
              high = m_center.*Vector3::kComponents[axis] + half;
        // A ray parallel to this pair of planes never crosses them: it misses when it starts
        // outside, and otherwise this axis sets no limit. Skipping also avoids dividing by zero.
        if (d == 0) {
            if (o < low || o > high) return std::nullopt;
            continue;
        }
        float t1 = (low - o) / d, t2 = (high - o) / d;
        // The ray enters through the low face, whose normal is negative, unless it runs the other
        // way. With faces at -1 and 1, origin -5 and direction 1, t1 is 4, t2 is 6 and the sign is
        // -1; from 5 with direction -1 the times swap and the sign is 1.
        float sign = -1;
        if (t1 > t2) {
            std::swap(t1, t2);
            sign = 1;
        }
        if (t1 > enter) {
            enter = t1;
            enterAxis = axis;
            enterSign = sign;
        }
        leave = std::min(leave, t2);
    }
    // Covers a ray that passes beside the box, a box wholly behind the origin, and a zero
    // direction, which leaves no entry axis.
    if (enter > leave || leave < 0 || enterAxis < 0) return std::nullopt;
    if (enter < 0) return std::nullopt;  // the ray starts inside: no hit, as for a surface cast
    Vector3 localNormal{0, 0, 0};
    localNormal.*Vector3::kComponents[enterAxis] = enterSign;
    Vector3 point = ray.GetPoint(enter);
    // Measured in lengths of ray.direction, so it is a world distance only when that direction has
    // length 1.
    float distance = enter;
    if (distance > maxDistance) return std::nullopt;
    // The normal is turned back to world space and brought to length 1. The hit takes a non-const
    // reference to the collider, hence the cast in this const method.
    return core::RaycastHit{point, transform.TransformDirection(localNormal).Normalized(), distance,
                            core::Ref<core::Object>(const_cast<BoxCollider*>(this))};
}

}  // namespace tarvix::engine
