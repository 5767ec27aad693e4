// EventTriggerListener: the base of the pointer listeners and the factory that finds or adds one.
#pragma once

#include <span>

#include "platform/core/Delegate.hpp"
#include "platform/engine/BaseEventData.hpp"
#include "platform/engine/Behaviour.hpp"
#include "platform/uikit/PointerHandler.hpp"
#include "shell/pointer/PointerEventType.hpp"

namespace tarvix::shell {

// A listener component forwards the UI event system's events of its own kinds, with their
// PointerEventType, to one ordered list of handlers. The list persists while the object is disabled
// and is only ever cleared whole. The base class itself takes no events. Main thread only.
class EventTriggerListener : public engine::Behaviour, public uikit::PointerHandler {
    TARVIX_OBJECT(EventTriggerListener)

public:
    // Takes the event data as a reference so that scripts get it as its own class.
    using Callback = core::Delegate<void(core::Ref<engine::BaseEventData>, PointerEventType)>;

    EventTriggerListener() = default;

    // The listener serving `et` on `go`: pointer enter 0, exit 1, down 2, up 3 and click 4 (one
    // combined listener), drag 5, deselect 10, begin drag 13, end drag 14. Unless `readOnly`, one is
    // added when the object has none alive. Null for other codes (nothing is added) and for no object.
    static EventTriggerListener* Get(engine::GameObject* go, PointerEventType et, bool readOnly);

    // Appends `action`; the same handler added twice runs twice.
    void AddEventListener(core::Ref<Callback> action);
    // Clears the whole list, whatever `et` says.
    void RemoveEventListener(PointerEventType et);
    core::Ref<Callback> GetEventCallback() const { return callback; }
    // Calls every handler in order with the data and the type; nothing without handlers.
    void Invoke(engine::BaseEventData* eventData, PointerEventType triggerType);

    bool HandlesPointer(uikit::PointerEventKind kind) const override;
    void OnPointerEvent(uikit::PointerEventKind kind, uikit::PointerEventData& data) override;

    core::Ref<Callback> callback;  // the handlers; null while none is attached (scripts assign it)

    // An event kind a listener class takes and the code its handlers get for it.
    struct Route {
        uikit::PointerEventKind kind;
        PointerEventType code;
    };

protected:
    // `routes` (static storage) are the kinds this class takes.
    explicit EventTriggerListener(std::span<const Route> routes) : m_routes(routes) {}
    // Runs the handlers with `code`; a class that does more on an event overrides it.
    virtual void Dispatch(PointerEventType code, uikit::PointerEventData& data) { Invoke(&data, code); }

private:
    const Route* RouteOf(uikit::PointerEventKind kind) const;

    std::span<const Route> m_routes;  // none for the base class
};

}  // namespace tarvix::shell
