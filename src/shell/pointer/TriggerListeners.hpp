// TriggerListeners: the listener classes, each forwarding its own event kinds with their codes.
#pragma once

#include <string>

#include "shell/pointer/EventTriggerListener.hpp"

namespace tarvix::shell {

using uikit::PointerEventData;
using uikit::PointerEventKind;

// Pointer enters: code 0.
class PointerEnterEventTriggerListener final : public EventTriggerListener {
    TARVIX_OBJECT(PointerEnterEventTriggerListener)

public:
    void OnPointerEnter(PointerEventData* eventData);

private:
    bool Takes(PointerEventKind kind) const override;
    void Dispatch(PointerEventKind kind, PointerEventData& data) override;
};

// Pointer leaves: code 1.
class PointerExitEventTriggerListener final : public EventTriggerListener {
    TARVIX_OBJECT(PointerExitEventTriggerListener)

public:
    void OnPointerExit(PointerEventData* eventData);

private:
    bool Takes(PointerEventKind kind) const override;
    void Dispatch(PointerEventKind kind, PointerEventData& data) override;
};

// Down, up and click: codes 2, 3 and 4 to the same handlers. The one class Get gives for these codes.
class PointUpAndDownAndClickTriggerListener final : public EventTriggerListener {
    TARVIX_OBJECT(PointUpAndDownAndClickTriggerListener)

public:
    void OnPointerDown(PointerEventData* eventData);
    void OnPointerUp(PointerEventData* eventData);
    void OnPointerClick(PointerEventData* eventData);

private:
    bool Takes(PointerEventKind kind) const override;
    void Dispatch(PointerEventKind kind, PointerEventData& data) override;
};

// Pointer down alone: code 2 (placed by scene data, templates or scripts, never by Get).
class PointerDownEventTriggerListener final : public EventTriggerListener {
    TARVIX_OBJECT(PointerDownEventTriggerListener)

public:
    void OnPointerDown(PointerEventData* eventData);

private:
    bool Takes(PointerEventKind kind) const override;
    void Dispatch(PointerEventKind kind, PointerEventData& data) override;
};

// Pointer up alone: code 3 (never made by Get).
class PointerUpEventTriggerListener final : public EventTriggerListener {
    TARVIX_OBJECT(PointerUpEventTriggerListener)

public:
    void OnPointerUp(PointerEventData* eventData);

private:
    bool Takes(PointerEventKind kind) const override;
    void Dispatch(PointerEventKind kind, PointerEventData& data) override;
};

// Click alone: selects its object in the event system, then code 4 (never made by Get).
class PointerClickEventTriggerListener final : public EventTriggerListener {
    TARVIX_OBJECT(PointerClickEventTriggerListener)

public:
    void OnPointerClick(PointerEventData* eventData);
    // A click made up here: fresh event data whose position and press position are the object's
    // screen point through the UI camera; the object is selected, then clicked.
    void OnPointerClickAuto();

    // The slash-separated names from the first object below a stop down to `oChild` (see the .cpp
    // for the stops); empty when `oChild` has no parent or its parent is a stop.
    static std::string GetParent(engine::GameObject* oChild);

private:
    bool Takes(PointerEventKind kind) const override;
    void Dispatch(PointerEventKind kind, PointerEventData& data) override;
};

// Drag step: code 5.
class DragEventTriggerListener final : public EventTriggerListener {
    TARVIX_OBJECT(DragEventTriggerListener)

public:
    void OnDrag(PointerEventData* eventData);

private:
    bool Takes(PointerEventKind kind) const override;
    void Dispatch(PointerEventKind kind, PointerEventData& data) override;
};

// Deselect: code 10.
class DeselectEventTriggerListener final : public EventTriggerListener {
    TARVIX_OBJECT(DeselectEventTriggerListener)

public:
    void OnDeselect(engine::BaseEventData* eventData);

private:
    bool Takes(PointerEventKind kind) const override;
    void Dispatch(PointerEventKind kind, PointerEventData& data) override;
};

// Drag begins: code 13.
class BeginDragEventTriggerListener final : public EventTriggerListener {
    TARVIX_OBJECT(BeginDragEventTriggerListener)

public:
    void OnBeginDrag(PointerEventData* eventData);

private:
    bool Takes(PointerEventKind kind) const override;
    void Dispatch(PointerEventKind kind, PointerEventData& data) override;
};

// Drag ends: code 14.
class EndDragEventTriggerListener final : public EventTriggerListener {
    TARVIX_OBJECT(EndDragEventTriggerListener)

public:
    void OnEndDrag(PointerEventData* eventData);

private:
    bool Takes(PointerEventKind kind) const override;
    void Dispatch(PointerEventKind kind, PointerEventData& data) override;
};

}  // namespace tarvix::shell
