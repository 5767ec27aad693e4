// MsgBox: the shell's two-button dialog before the scripts run, built from the template "MsgBox".
#pragma once

#include <functional>
#include <memory>
#include <string>

#include "platform/core/Enumerable.hpp"
#include "platform/engine/GameObject.hpp"

namespace tarvix::shell {

// Shown by Setup under the scene object "Canvas"; each button's action runs at most once, and the
// first click on either marks the box clicked for good. The caller waits with Update, then calls
// Discard and reads the outcome from what its actions did. Main thread only.
class MsgBox {
public:
    using Action = std::function<void()>;

    MsgBox();

    // Builds and shows the dialog: the title "Panel/Title", the text "Panel/Context", the buttons
    // "Panel/OK" and "Panel/Cancel" with their labels "Panel/OK/Text" and "Panel/Cancel/Text". Either
    // action may be empty. A dialog shown before by this box is discarded first. The title, text and
    // labels are logged once as an error. Without the template an error is logged and nothing is shown.
    void Setup(const std::string& title, const std::string& context, const std::string& okText,
               const std::string& cancelText, Action okAction, Action cancelAction);

    // A frame-stepped wait (for StartCoroutine, or to yield from a routine) that ends in the first
    // step in which the box is clicked.
    core::Ref<core::IEnumerator> Update() const;

    // Destroys the dialog's object when it exists and forgets it; a second call does nothing.
    void Discard();

    bool Clicked() const;
    engine::GameObject* GameObject() const { return go.get(); }

private:
    // What the buttons' handlers share with the box; they may outlive it.
    struct Shared {
        Action okAction;
        Action cancelAction;
        bool clicked = false;  // set by the first click on either button; never cleared
    };

    core::Ref<engine::GameObject> go;  // the dialog while it exists
    std::shared_ptr<Shared> m_shared;
};

}  // namespace tarvix::shell
