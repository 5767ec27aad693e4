// BoxCollider: a box in its object's local space, rotated and scaled with it.
#pragma once

#include "platform/core/Vector3.hpp"
#include "platform/engine/Collider.hpp"

namespace tarvix::engine {

class BoxCollider final : public Collider {
    TARVIX_OBJECT(BoxCollider)

public:
    BoxCollider() = default;

    const core::Vector3& Center() const { return m_center; }
    void SetCenter(const core::Vector3& center) { m_center = center; }
    const core::Vector3& Size() const { return m_size; }
    void SetSize(const core::Vector3& size) { m_size = size; }

    std::optional<core::RaycastHit> Raycast(const Ray& ray, float maxDistance) const override;

private:
    core::Vector3 m_center{0, 0, 0};  // local space
    core::Vector3 m_size{1, 1, 1};    // edge lengths, local space
};

}  // namespace tarvix::engine
