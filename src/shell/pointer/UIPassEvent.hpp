// UIPassEvent: lets a script hand a click on to another object's pointer listener.
#pragma once

#include <string>

#include "platform/core/Vector3.hpp"
#include "platform/engine/Behaviour.hpp"

namespace tarvix::shell {

class UIPassEvent final : public engine::Behaviour {
    TARVIX_OBJECT(UIPassEvent)

public:
    UIPassEvent() = default;

    // Gives `go`'s combined down/up/click listener a click with fresh event data (its handlers run
    // with code 4). An object without one is left as it is: no listener is added. `Pos` is not read.
    static void OnPointerClickRayTargetButton(const core::Vector3& Pos, engine::GameObject* go);

    std::string IgnoreComponent;  // kept for scripts; nothing reads it
};

}  // namespace tarvix::shell
