// Button: a control that raises its click event.
#pragma once

#include "platform/engine/EngineEvent.hpp"
#include "platform/uikit/Selectable.hpp"

namespace tarvix::uikit {

class Button final : public Selectable {
    TARVIX_OBJECT(Button)

public:
    Button() = default;

    // Raised on every click while interactable.
    engine::EngineEvent<>& OnClick() { return *m_onClick; }

private:
    bool Handles(PointerEventKind kind) const override { return kind == PointerEventKind::Click; }
    void Handle(PointerEventKind kind, PointerEventData& data) override;

    core::Ref<engine::EngineEvent<>> m_onClick = core::MakeRef<engine::EngineEvent<>>();  // click listeners
};

}  // namespace tarvix::uikit
