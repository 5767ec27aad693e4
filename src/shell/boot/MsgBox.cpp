/*
 * Builds the dialog from its panel template and turns a click on a button into one run of that
 * button's action plus a flag that a waiting routine polls. Setup, the click handlers and the wait
 * meet in one shared block: the handlers hold it weakly and the wait holds it strongly. A click
 * does not close the dialog, so the caller has to call Discard after the wait.
 */
#include "shell/boot/MsgBox.hpp"

#include "platform/engine/EngineLog.hpp"
#include "platform/engine/EngineObject.hpp"
#include "platform/engine/Transform.hpp"
#include "platform/uikit/BuiltInPanel.hpp"
#include "platform/uikit/Text.hpp"
#include "shell/anchors/LogicManager.hpp"
#include "shell/pointer/EventTriggerListener.hpp"

namespace tarvix::shell {

namespace {

// Steps while the box is not clicked; holds what the box shares, so it may outlive the box.
class ClickWait final : public core::IEnumerator {
public:
    explicit ClickWait(std::shared_ptr<const bool> clicked) : m_clicked(std::move(clicked)) {}
    bool MoveNext() override { return !*m_clicked; }
    core::Var Current() const override { return {}; }

private:
    std::shared_ptr<const bool> m_clicked;
};

engine::GameObject* Child(engine::GameObject& root, std::string_view path) {
    engine::Transform* found = root.GetTransform()->Find(path);
    return found ? found->GetGameObject() : nullptr;
}

// A template without this child, or without a label on it, is tolerated and the text is dropped.
void SetText(engine::GameObject& root, std::string_view path, const std::string& text) {
    engine::GameObject* child = Child(root, path);
    if (auto* label = child ? child->GetComponent<uikit::Text>() : nullptr) label->SetText(text);
}

}  // namespace

// The block is made once and reused by later Setup calls, so the wait and the handlers refer to
// the same flag.
MsgBox::MsgBox() : m_shared(std::make_shared<Shared>()) {}

void MsgBox::Setup(const std::string& title, const std::string& context, const std::string& okText,
                   const std::string& cancelText, Action okAction, Action cancelAction) {
    Discard();
    m_shared->okAction = std::move(okAction);
    m_shared->cancelAction = std::move(cancelAction);
    go = uikit::BuiltInPanel::Create("MsgBox", LogicManager::Canvas(), "MsgBox",
                                     uikit::BuiltInPanel::Fit::Centred);
    if (!go) return;
    SetText(*go, "Panel/OK/Text", okText);
    SetText(*go, "Panel/Cancel/Text", cancelText);
    SetText(*go, "Panel/Context", context);
    SetText(*go, "Panel/Title", title);
    // Nothing is drawn: the log tells why a run waits, past the client's filter of ordinary lines.
    engine::EngineLog::LogError("Dialog \"" + title + "\": " + context + " [" + okText + "] [" + cancelText +
                                "] (waiting for a click)");
    const auto attach = [this](std::string_view button, Action Shared::*action) {
        EventTriggerListener* listener =
            EventTriggerListener::Get(Child(*go, button), PointerEventType::PointerClick, false);
        if (!listener) return;
        // Weak, so a click that arrives after the box and its waits are gone finds nothing and
        // does nothing.
        std::weak_ptr<Shared> shared = m_shared;
        listener->AddEventListener(EventTriggerListener::Callback::FromFunction(
            [shared, action](core::Ref<engine::BaseEventData>, PointerEventType type) {
                // The strong reference keeps the block alive while the action runs, even if the
                // action destroys the box.
                std::shared_ptr<Shared> box = shared.lock();
                if (!box || type != PointerEventType::PointerClick) return;
                // The action is taken out before it runs, so a second click on the button, even
                // one during the action, finds it empty. The flag is set first too, so the action
                // already sees the box as clicked.
                Action run = std::move((*box).*action);
                (*box).*action = nullptr;
                box->clicked = true;
                if (run) run();
            }));
    };
    attach("Panel/OK", &Shared::okAction);
    attach("Panel/Cancel", &Shared::cancelAction);
}

core::Ref<core::IEnumerator> MsgBox::Update() const {
    // The pointer aims at the flag but shares ownership of the whole block, so the wait can go on
    // reading it after the box is destroyed.
    return core::MakeRef<ClickWait>(std::shared_ptr<const bool>(m_shared, &m_shared->clicked));
}

void MsgBox::Discard() {
    // The object may already have been destroyed along with its canvas; then only the reference is
    // dropped.
    if (engine::EngineObject::IsAlive(go.get())) engine::EngineObject::Destroy(go.get());
    go = nullptr;
}

bool MsgBox::Clicked() const { return m_shared->clicked; }

}  // namespace tarvix::shell
