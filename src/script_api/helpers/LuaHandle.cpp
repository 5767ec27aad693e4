// LuaHandle: script handlers on the pointer listeners.
#include "script_api/helpers/LuaHandle.hpp"

#include <vector>

#include "shell/pointer/EventTriggerListener.hpp"

namespace tarvix::script_api {

// Connects script functions to pointer events through the EventTriggerListener components of scene
// objects. The calls that take an event type reach one listener through listenerFor, and the two
// that take only an object walk its listeners through listenersOf. The class keeps no state: the
// script functions live in the listeners' callbacks. Both look-ups come back empty for a dead
// object, which turns the calls into no-ops.
TARVIX_DEFINE_TYPE(LuaHandle, "LuaHandle", core::Object)

namespace {

using shell::EventTriggerListener;
using shell::PointerEventType;

EventTriggerListener* listenerFor(engine::GameObject* go, int32_t eventType) {
    if (!engine::EngineObject::IsAlive(go)) return nullptr;
    return EventTriggerListener::Get(go, static_cast<PointerEventType>(eventType), false);
}

std::vector<core::Ref<engine::Component>> listenersOf(engine::GameObject* go) {
    if (!engine::EngineObject::IsAlive(go)) return {};
    return go->GetComponents(EventTriggerListener::StaticType());
}

}  // namespace

void LuaHandle::AddEventListener(engine::GameObject* go, int32_t eventType,
                                 core::Ref<bridge::LuaFunction> func) {
    // Tested before the look-up, because listenerFor can add a listener component that would then
    // have no handler.
    if (!func) return;
    EventTriggerListener* listener = listenerFor(go, eventType);
    if (!listener) return;
    listener->AddEventListener(EventTriggerListener::Callback::FromFunction(
        [func = std::move(func)](const core::Ref<engine::BaseEventData>& data, PointerEventType type) {
            // The number comes from the event and not from eventType, so a script function on a
            // listener that serves several types can tell a down (2) from a click (4).
            const core::Var args[2] = {core::Var(data), core::Var(static_cast<int32_t>(type))};
            func->call(args);
        }));
}

void LuaHandle::RemoveEventListener(engine::GameObject* go, int32_t eventType) {
    if (EventTriggerListener* listener = listenerFor(go, eventType))
        listener->RemoveEventListener(static_cast<PointerEventType>(eventType));
}

void LuaHandle::RemoveAllEventsByObject(engine::GameObject* go, bool immediate) {
    // The vector holds its own references, so the components stay valid to iterate over while they
    // are being destroyed.
    for (const core::Ref<engine::Component>& listener : listenersOf(go)) {
        if (immediate)
            engine::EngineObject::DestroyImmediate(listener.get());
        else
            engine::EngineObject::Destroy(listener.get());
    }
}

void LuaHandle::RemoveAllEventListener(engine::GameObject* go) {
    // The components were fetched by the listener's own type, which is what allows the unchecked
    // cast. They stay on the object with an empty callback.
    for (const core::Ref<engine::Component>& component : listenersOf(go))
        static_cast<EventTriggerListener&>(*component).callback = nullptr;
}

}  // namespace tarvix::script_api
