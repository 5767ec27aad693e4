/*
 * Finds or adds an object's click listener and hands its clicks to the single OnClick delegate,
 * together with the object and the pointer position.
 */
#include "shell/pointer/UIEventTriggerListener.hpp"

#include "platform/engine/GameObject.hpp"

namespace tarvix::shell {

TARVIX_DEFINE_TYPE(UIEventTriggerListener, "UIEventTriggerListener", uikit::GeneralEventTrigger)

UIEventTriggerListener* UIEventTriggerListener::Get(engine::GameObject* go) {
    if (!engine::EngineObject::IsAlive(go)) return nullptr;
    if (auto* listener = go->GetComponent<UIEventTriggerListener>();
        listener && engine::EngineObject::IsAlive(listener))
        return listener;
    return go->AddComponent<UIEventTriggerListener>().get();
}

void UIEventTriggerListener::OnPointerClick(uikit::PointerEventData& eventData) {
    // The local reference keeps the delegate alive while it runs, even if a handler replaces or
    // clears OnClick.
    core::Ref<VoidDelegate> handlers = OnClick;
    if (handlers) handlers->Invoke(core::Ref<engine::GameObject>(GetGameObject()), eventData.position);
}

}  // namespace tarvix::shell
