// ListBoxUpdate: the driver that steps a list box once a frame from the list's parent object.
#pragma once

#include "platform/engine/ScriptBehaviour.hpp"

namespace tarvix::ui {

class ListBox;

// Lives on the parent so that the list is still stepped while its own object is hidden. Main
// thread only.
class ListBoxUpdate final : public engine::ScriptBehaviour {
    TARVIX_OBJECT(ListBoxUpdate)

public:
    ListBoxUpdate() = default;

    // Steps the list while it is alive.
    void Update() override;

    core::WeakRef<ListBox> listBox;  // the list it drives
};

}  // namespace tarvix::ui
