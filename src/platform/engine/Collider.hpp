// Collider: the base of the shapes that ray casts hit.
#pragma once

#include <optional>
#include <vector>

#include "platform/core/RaycastHit.hpp"
#include "platform/engine/Behaviour.hpp"
#include "platform/engine/Ray.hpp"

namespace tarvix::engine {

// An enabled collider on an active object takes part in Physics ray casts, on its object's layer.
class Collider : public Behaviour {
    TARVIX_OBJECT(Collider)

public:
    // Where a world ray meets this shape within `maxDistance`, or nothing.
    virtual std::optional<core::RaycastHit> Raycast(const Ray& ray, float maxDistance) const = 0;

    // Every enabled collider on an active object, in order of enabling.
    static const std::vector<Collider*>& AllEnabled();

protected:
    Collider() = default;

private:
    void OnEnable() override;
    void OnDisable() override;
};

}  // namespace tarvix::engine
