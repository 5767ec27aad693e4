// RaycastHit, RaycastHit2D: what a ray cast found.
#pragma once

#include "platform/core/Object.hpp"
#include "platform/core/Type.hpp"
#include "platform/core/Vector2.hpp"
#include "platform/core/Vector3.hpp"

namespace tarvix::core {

struct RaycastHit {
    Vector3 point;         // where the ray met the collider, world space
    Vector3 normal;        // surface normal there
    float distance = 0;    // from the ray's origin
    Ref<Object> collider;  // the collider hit
};

struct RaycastHit2D {
    Vector2 point;
    Vector2 normal;
    float distance = 0;
    Ref<Object> collider;
};

TARVIX_DECLARE_TYPE(RaycastHit);
TARVIX_DECLARE_TYPE(RaycastHit2D);

}  // namespace tarvix::core
