// GeneralEventTrigger: a component that takes every pointer event kind, each through its own hook.
#pragma once

#include "platform/engine/Behaviour.hpp"
#include "platform/uikit/PointerHandler.hpp"

namespace tarvix::uikit {

// While enabled on an active object it is the nearest handler of every kind for its object and the
// objects below it, so nothing above it gets their events (a scroll view above loses its drags).
// Every hook does nothing; a derived class overrides the kinds it acts on. Main thread only.
class GeneralEventTrigger : public engine::Behaviour, public PointerHandler {
    TARVIX_OBJECT(GeneralEventTrigger)

public:
    GeneralEventTrigger() = default;

    bool HandlesPointer(PointerEventKind kind) const override;
    void OnPointerEvent(PointerEventKind kind, PointerEventData& data) override;

    virtual void OnPointerEnter(PointerEventData&) {}
    virtual void OnPointerExit(PointerEventData&) {}
    virtual void OnPointerDown(PointerEventData&) {}
    virtual void OnPointerUp(PointerEventData&) {}
    virtual void OnPointerClick(PointerEventData&) {}
    virtual void OnPotentialDrag(PointerEventData&) {}
    virtual void OnBeginDrag(PointerEventData&) {}
    virtual void OnDrag(PointerEventData&) {}
    virtual void OnEndDrag(PointerEventData&) {}
    virtual void OnScroll(PointerEventData&) {}
    virtual void OnDeselect(PointerEventData&) {}
};

}  // namespace tarvix::uikit
