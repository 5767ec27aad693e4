/*
 * Turns its object about its own up axis and shifts it along that same axis each frame, both
 * scaled by frame time; the turn leaves the direction of travel unchanged.
 */
#include "world/effects/AutoMove.hpp"

#include "platform/engine/Time.hpp"
#include "platform/engine/Transform.hpp"

namespace tarvix::world {

TARVIX_DEFINE_TYPE(AutoMove, "AutoMove", engine::ScriptBehaviour)

void AutoMove::Update() {
    const float dt = engine::Time::DeltaTime();
    engine::Transform* own = GetTransform();
    own->Rotate(core::Vector3::Up(), rotSpeed * dt, engine::Space::Self);
    own->Translate(core::Vector3::Up() * (speed * dt), engine::Space::Self);
}

}  // namespace tarvix::world
