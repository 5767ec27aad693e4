// SphereCollider: a sphere around a local centre, its radius scaled by the largest scale axis.
#pragma once

#include "platform/core/Vector3.hpp"
#include "platform/engine/Collider.hpp"

namespace tarvix::engine {

class SphereCollider final : public Collider {
    TARVIX_OBJECT(SphereCollider)

public:
    SphereCollider() = default;

    const core::Vector3& Center() const { return m_center; }
    void SetCenter(const core::Vector3& center) { m_center = center; }
    float Radius() const { return m_radius; }
    void SetRadius(float radius) { m_radius = radius; }

    std::optional<core::RaycastHit> Raycast(const Ray& ray, float maxDistance) const override;

private:
    core::Vector3 m_center{0, 0, 0};  // local space
    float m_radius = 0.5f;            // local units
};

}  // namespace tarvix::engine
