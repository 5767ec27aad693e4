/*
 * Replays a click on another object by looking up its combined listener and calling the click
 * method directly, without the event system.
 */
#include "shell/pointer/UIPassEvent.hpp"

#include "platform/engine/ComponentRegistry.hpp"
#include "shell/pointer/TriggerListeners.hpp"

namespace tarvix::shell {

TARVIX_DEFINE_TYPE(UIPassEvent, "UIPassEvent", engine::Behaviour)

namespace {
[[maybe_unused]] const bool g_registered = [] {
    engine::ComponentRegistry::Register<UIPassEvent>();
    return true;
}();
}  // namespace

void UIPassEvent::OnPointerClickRayTargetButton(const core::Vector3&, engine::GameObject* go) {
    auto data = core::MakeRef<uikit::PointerEventData>();
    // Get serves code 4 with the combined class, which is what makes this unchecked cast valid.
    auto* listener = static_cast<PointUpAndDownAndClickTriggerListener*>(
        EventTriggerListener::Get(go, PointerEventType::PointerClick, true));
    if (!listener) return;
    // Holds the listener in case a handler destroys its object.
    core::Ref<EventTriggerListener> keepAlive(listener);
    listener->OnPointerClick(data.get());
}

}  // namespace tarvix::shell
