// TriggerListeners: the listener classes, each forwarding its own event kinds with their codes.
#pragma once

#include <string>

#include "shell/pointer/EventTriggerListener.hpp"

namespace tarvix::shell {

using uikit::PointerEventData;

// Pointer enters: code 0.
class PointerEnterEventTriggerListener final : public EventTriggerListener {
    TARVIX_OBJECT(PointerEnterEventTriggerListener)

public:
    PointerEnterEventTriggerListener();
    void OnPointerEnter(PointerEventData* eventData);
};

// Pointer leaves: code 1.
class PointerExitEventTriggerListener final : public EventTriggerListener {
    TARVIX_OBJECT(PointerExitEventTriggerListener)

public:
    PointerExitEventTriggerListener();
    void OnPointerExit(PointerEventData* eventData);
};

// Down, up and click: codes 2, 3 and 4 to the same handlers. The one class Get gives for these codes.
class PointUpAndDownAndClickTriggerListener final : public EventTriggerListener {
    TARVIX_OBJECT(PointUpAndDownAndClickTriggerListener)

public:
    PointUpAndDownAndClickTriggerListener();
    void OnPointerDown(PointerEventData* eventData);
    void OnPointerUp(PointerEventData* eventData);
    void OnPointerClick(PointerEventData* eventData);
};

// Pointer down alone: code 2 (placed by scene data, templates or scripts, never by Get).
class PointerDownEventTriggerListener final : public EventTriggerListener {
    TARVIX_OBJECT(PointerDownEventTriggerListener)

public:
    PointerDownEventTriggerListener();
    void OnPointerDown(PointerEventData* eventData);
};

// Pointer up alone: code 3 (never made by Get).
class PointerUpEventTriggerListener final : public EventTriggerListener {
    TARVIX_OBJECT(PointerUpEventTriggerListener)

public:
    PointerUpEventTriggerListener();
    void OnPointerUp(PointerEventData* eventData);
};

// Click alone: selects its object in the event system, then code 4 (never made by Get).
class PointerClickEventTriggerListener final : public EventTriggerListener {
    TARVIX_OBJECT(PointerClickEventTriggerListener)

public:
    PointerClickEventTriggerListener();
    void OnPointerClick(PointerEventData* eventData);
    // A click made up here: fresh event data whose position and press position are the object's
    // screen point through the UI camera; the object is selected, then clicked.
    void OnPointerClickAuto();

    // The slash-separated names from the first object below a stop down to `oChild` (see the .cpp
    // for the stops); empty when `oChild` has no parent or its parent is a stop.
    static std::string GetParent(engine::GameObject* oChild);

private:
    void Dispatch(PointerEventType code, PointerEventData& data) override;
};

// Drag step: code 5.
class DragEventTriggerListener final : public EventTriggerListener {
    TARVIX_OBJECT(DragEventTriggerListener)

public:
    DragEventTriggerListener();
    void OnDrag(PointerEventData* eventData);
};

// Deselect: code 10.
class DeselectEventTriggerListener final : public EventTriggerListener {
    TARVIX_OBJECT(DeselectEventTriggerListener)

public:
    DeselectEventTriggerListener();
    void OnDeselect(engine::BaseEventData* eventData);
};

// Drag begins: code 13.
class BeginDragEventTriggerListener final : public EventTriggerListener {
    TARVIX_OBJECT(BeginDragEventTriggerListener)

public:
    BeginDragEventTriggerListener();
    void OnBeginDrag(PointerEventData* eventData);
};

// Drag ends: code 14.
class EndDragEventTriggerListener final : public EventTriggerListener {
    TARVIX_OBJECT(EndDragEventTriggerListener)

public:
    EndDragEventTriggerListener();
    void OnEndDrag(PointerEventData* eventData);
};

}  // namespace tarvix::shell
