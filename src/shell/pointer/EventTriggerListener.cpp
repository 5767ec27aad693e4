/*
 * Finds or creates the components that hold callbacks for pointer events on a game object. Get
 * turns an event code into a listener class and returns the object's component of that class;
 * callers then add callbacks, which are merged into one delegate. For incoming events, the
 * listener's routes decide which pointer kinds it accepts and which event code is passed to
 * Dispatch. Invoke hands the event data and that code to the callbacks.
 */
#include "shell/pointer/EventTriggerListener.hpp"

#include "platform/engine/GameObject.hpp"
#include "platform/engine/detail/EngineType.hpp"
#include "shell/pointer/TriggerListeners.hpp"

namespace tarvix::shell {

TARVIX_DEFINE_ENUM(PointerEventType, "PointerEventType", {"PointerEnter", 0}, {"PointerExit", 1},
                   {"PointerDown", 2}, {"PointerUp", 3}, {"PointerClick", 4}, {"Drag", 5}, {"Drop", 6},
                   {"Scroll", 7}, {"UpdateSelected", 8}, {"Select", 9}, {"Deselect", 10}, {"Move", 11},
                   {"InitializePotentialDrag", 12}, {"BeginDrag", 13}, {"EndDrag", 14}, {"Submit", 15},
                   {"Cancel", 16})
TARVIX_DEFINE_TYPE(EventTriggerListener, "EventTriggerListener", engine::Behaviour)

namespace {

// The listener class that serves a code, or null.
const core::Type* ListenerTypeOf(PointerEventType et) {
    switch (et) {
        case PointerEventType::PointerEnter:
            return &PointerEnterEventTriggerListener::StaticType();
        case PointerEventType::PointerExit:
            return &PointerExitEventTriggerListener::StaticType();
        // Down, up and click share one component and therefore one callback list; a callback tells
        // them apart by the code it receives.
        case PointerEventType::PointerDown:
        case PointerEventType::PointerUp:
        case PointerEventType::PointerClick:
            return &PointUpAndDownAndClickTriggerListener::StaticType();
        case PointerEventType::Drag:
            return &DragEventTriggerListener::StaticType();
        case PointerEventType::Deselect:
            return &DeselectEventTriggerListener::StaticType();
        case PointerEventType::BeginDrag:
            return &BeginDragEventTriggerListener::StaticType();
        case PointerEventType::EndDrag:
            return &EndDragEventTriggerListener::StaticType();
        // Codes without a listener class, such as Drop or Scroll, end here, and Get returns null
        // for them.
        default:
            return nullptr;
    }
}

// The first live component of exactly `type` on `go`.
EventTriggerListener* FindListener(const engine::GameObject& go, const core::Type& type) {
    // Types are compared by address, so a component of a derived class does not match. The exact
    // match is also what allows the static_cast.
    for (const core::Ref<engine::Component>& component : go.Components())
        if (&component->GetType() == &type && engine::EngineObject::IsAlive(component.get()))
            return static_cast<EventTriggerListener*>(component.get());
    return nullptr;
}

}  // namespace

EventTriggerListener* EventTriggerListener::Get(engine::GameObject* go, PointerEventType et, bool readOnly) {
    const core::Type* type = ListenerTypeOf(et);
    if (!type || !engine::EngineObject::IsAlive(go)) return nullptr;
    if (EventTriggerListener* found = FindListener(*go, *type)) return found;
    // A read-only look-up never adds a component to the object.
    if (readOnly) return nullptr;
    return static_cast<EventTriggerListener*>(go->AddComponent(*type).get());
}

void EventTriggerListener::AddEventListener(core::Ref<Callback> action) {
    if (!action) return;
    // Builds a new delegate instead of extending the current one, which Invoke may be running. A
    // callback added during a call is thus first called on the next event, after the older ones.
    auto combined = core::MakeRef<Callback>();
    if (callback) combined->Combine(*callback);
    combined->Combine(*action);
    callback = std::move(combined);
}

void EventTriggerListener::RemoveEventListener(PointerEventType) { callback = nullptr; }

void EventTriggerListener::Invoke(engine::BaseEventData* eventData, PointerEventType triggerType) {
    core::Ref<Callback> handlers = callback;  // a handler may replace the list
    // A handler may drop the last other reference to this listener, so it holds itself until the
    // call returns.
    core::Ref<EventTriggerListener> keepAlive(this);
    if (handlers) handlers->Invoke(core::Ref<engine::BaseEventData>(eventData), triggerType);
}

const EventTriggerListener::Route* EventTriggerListener::RouteOf(uikit::PointerEventKind kind) const {
    // The first route for a kind wins. The result points into m_routes and is valid only while
    // that list is unchanged.
    for (const Route& route : m_routes)
        if (route.kind == kind) return &route;
    return nullptr;
}

bool EventTriggerListener::HandlesPointer(uikit::PointerEventKind kind) const {
    return IsActiveAndEnabled() && RouteOf(kind);
}

void EventTriggerListener::OnPointerEvent(uikit::PointerEventKind kind, uikit::PointerEventData& data) {
    if (const Route* route = RouteOf(kind)) Dispatch(route->code, data);
}

}  // namespace tarvix::shell
