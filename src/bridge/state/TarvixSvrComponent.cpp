// TarvixSvrComponent: runs the installed per-frame callback.
#include "bridge/state/TarvixSvrComponent.hpp"

#include "platform/core/Exception.hpp"
#include "platform/engine/Coroutine.hpp"
#include "platform/engine/GameObject.hpp"

namespace tarvix::bridge {

// Registered at start-up, so that a look-up by name finds it before the first proxy is made.
TARVIX_DEFINE_TYPE(TarvixSvrComponent, "Tarvix.TarvixSvrComponent", engine::ScriptBehaviour)

TarvixSvrComponent::TarvixSvrComponent() = default;

TarvixSvrComponent::~TarvixSvrComponent() = default;

void TarvixSvrComponent::refuseOnProxy(const engine::EngineObject* object) {
    const engine::GameObject* owner = dynamic_cast<const engine::GameObject*>(object);
    if (auto* component = dynamic_cast<const engine::Component*>(object)) owner = component->GetGameObject();
    if (!owner || !owner->GetComponent<TarvixSvrComponent>()) return;
    throw core::Exception(core::ExceptionKind::InvalidOperation,
                          "LuaSvrProxy belongs to the script bridge: it cannot be destroyed, deactivated, "
                          "disabled or moved");
}

void TarvixSvrComponent::Update() {
    if (onUpdate) onUpdate();
}

}  // namespace tarvix::bridge
