// TarvixSvrComponent: runs the installed per-frame callback.
#include "bridge/server/TarvixSvrComponent.hpp"

#include "platform/engine/Coroutine.hpp"

namespace tarvix::bridge {

// Registers the component type as a script behaviour and forwards the engine's per-frame Update to
// the installed callback.
const core::Type& TarvixSvrComponent::StaticType() {
    static const core::Type& type = core::TypeRegistry::Instance().Register(
        {.fullName = "Tarvix.TarvixSvrComponent", .base = &engine::ScriptBehaviour::StaticType()});
    return type;
}

TarvixSvrComponent::TarvixSvrComponent() = default;

TarvixSvrComponent::~TarvixSvrComponent() = default;

void TarvixSvrComponent::Update() {
    // Calling an empty std::function throws, so frames before a callback is installed do nothing.
    if (onUpdate) onUpdate();
}

}  // namespace tarvix::bridge
