/*
 * Answers ray casts by testing each enabled collider in turn, so the cost grows with their number.
 * Both casts filter by layer before the collider's own ray test.
 */
#include "platform/engine/Physics.hpp"

#include <algorithm>

#include "platform/engine/Collider.hpp"
#include "platform/engine/GameObject.hpp"

namespace tarvix::engine {

namespace {
bool InMask(const Collider& collider, int32_t layerMask) {
    // The default mask has bit 2 clear, so layer 2 gives 0 and layer 3 gives 1.
    return (static_cast<uint32_t>(layerMask) >> collider.GetGameObject()->Layer() & 1u) != 0;
}
}  // namespace

std::optional<core::RaycastHit> Physics::Raycast(const Ray& ray, float maxDistance, int32_t layerMask) {
    std::optional<core::RaycastHit> nearest;
    for (const Collider* collider : Collider::AllEnabled()) {
        if (!InMask(*collider, layerMask)) continue;
        std::optional<core::RaycastHit> hit = collider->Raycast(ray, maxDistance);
        // The strict comparison keeps the first collider found when distances are equal.
        if (hit && (!nearest || hit->distance < nearest->distance)) nearest = std::move(hit);
    }
    return nearest;
}

std::vector<core::RaycastHit> Physics::RaycastAll(const Ray& ray, float maxDistance, int32_t layerMask) {
    std::vector<core::RaycastHit> hits;
    for (const Collider* collider : Collider::AllEnabled()) {
        if (!InMask(*collider, layerMask)) continue;
        if (std::optional<core::RaycastHit> hit = collider->Raycast(ray, maxDistance)) hits.push_back(*hit);
    }
    // Stable, so hits at equal distance keep the order in which the colliders were listed.
    std::stable_sort(hits.begin(), hits.end(), [](const core::RaycastHit& a, const core::RaycastHit& b) {
        return a.distance < b.distance;
    });
    return hits;
}

}  // namespace tarvix::engine
