// Selectable: base of the UI controls that the pointer operates.
#pragma once

#include "platform/engine/Behaviour.hpp"
#include "platform/uikit/PointerHandler.hpp"

namespace tarvix::uikit {

// A control takes pointer events only while it is interactable and enabled on an active object.
class Selectable : public engine::Behaviour, public PointerHandler {
    TARVIX_OBJECT(Selectable)

public:
    bool Interactable() const { return m_interactable; }
    void SetInteractable(bool interactable) { m_interactable = interactable; }
    // Under the pointer, and pressed.
    bool IsHovered() const { return m_hovered; }
    bool IsPressed() const { return m_pressed; }

    bool HandlesPointer(PointerEventKind kind) const override;
    void OnPointerEvent(PointerEventKind kind, PointerEventData& data) override;

protected:
    Selectable() = default;
    // What the control does with the events the base does not take (click, drags).
    virtual bool Handles(PointerEventKind) const { return false; }
    virtual void Handle(PointerEventKind, PointerEventData&) {}

private:
    bool m_interactable = true;  // operable by the pointer
    bool m_hovered = false;      // pointer over it
    bool m_pressed = false;      // pressed and not yet released
};

}  // namespace tarvix::uikit
