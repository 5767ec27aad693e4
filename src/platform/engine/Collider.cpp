/*
 * Keeps one shared list of enabled colliders, appended to on enabling and erased from on
 * disabling.
 */
#include "platform/engine/Collider.hpp"

#include "platform/engine/detail/EngineType.hpp"

namespace tarvix::engine {

TARVIX_DEFINE_ENGINE_TYPE(Collider, "Engine.Collider", Behaviour)

namespace {
std::vector<Collider*>& EnabledColliders() {
    static auto* colliders = new std::vector<Collider*>();  // main thread only
    return *colliders;
}
}  // namespace

// This is the live list, so enabling or disabling a collider while looping over it invalidates the
// iterators.
const std::vector<Collider*>& Collider::AllEnabled() { return EnabledColliders(); }

void Collider::OnEnable() { EnabledColliders().push_back(this); }

void Collider::OnDisable() { std::erase(EnabledColliders(), this); }

}  // namespace tarvix::engine
