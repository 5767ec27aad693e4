// StandInComponents: UI component kinds that views name but whose behaviour nothing here uses yet.
#pragma once

#include "platform/engine/Behaviour.hpp"
#include "platform/uikit/Selectable.hpp"

namespace tarvix::uikit {

// Each is found and added by its type name ("InputField", "Scrollbar", "ContentSizeFitter",
// "ToggleGroup") and otherwise does nothing: the controls take the pointer as every selectable does.

// A text input field.
class InputField final : public Selectable {
    TARVIX_OBJECT(InputField)

public:
    InputField() = default;
};

// A scroll bar.
class Scrollbar final : public Selectable {
    TARVIX_OBJECT(Scrollbar)

public:
    Scrollbar() = default;
};

// Fits its rectangle to the content's preferred size.
class ContentSizeFitter final : public engine::Behaviour {
    TARVIX_OBJECT(ContentSizeFitter)

public:
    ContentSizeFitter() = default;
};

// Keeps at most one of its toggles on.
class ToggleGroup final : public engine::Behaviour {
    TARVIX_OBJECT(ToggleGroup)

public:
    ToggleGroup() = default;
};

}  // namespace tarvix::uikit
