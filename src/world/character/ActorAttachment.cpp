/*
 * Looks up a model's attachment point by index, falling back to the component's own transform so
 * that callers need no null check.
 */
#include "world/character/ActorAttachment.hpp"

namespace tarvix::world {

TARVIX_DEFINE_TYPE(ActorAttachment, "ActorAttachment", engine::ScriptBehaviour)

engine::Transform* ActorAttachment::GetAttachPoint(int32_t index) const {
    if (attachPoints && index >= 0 && index < attachPoints->Length()) {
        if (engine::Transform* point = (*attachPoints)[index].get()) return point;
    }
    return GetTransform();
}

}  // namespace tarvix::world
