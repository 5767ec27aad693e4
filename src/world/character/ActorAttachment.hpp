// ActorAttachment: the named attachment points of a character model.
#pragma once

#include <cstdint>

#include "platform/core/Array.hpp"
#include "platform/engine/ScriptBehaviour.hpp"
#include "platform/engine/Transform.hpp"

namespace tarvix::world {

// The points come from the scene data. Main thread only.
class ActorAttachment final : public engine::ScriptBehaviour {
    TARVIX_OBJECT(ActorAttachment)

public:
    using Points = core::Array<core::Ref<engine::Transform>>;

    ActorAttachment() = default;

    // The point at `index`; the component's own transform for any index outside the array (-1 by
    // convention) and for a missing point.
    engine::Transform* GetAttachPoint(int32_t index) const;

    core::Ref<Points> attachPoints;  // null: no points
};

}  // namespace tarvix::world
