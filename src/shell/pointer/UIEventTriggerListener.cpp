#include "shell/pointer/UIEventTriggerListener.hpp"

#include "platform/engine/GameObject.hpp"

namespace tarvix::shell {

TARVIX_DEFINE_TYPE(UIEventTriggerListener, "UIEventTriggerListener", engine::Behaviour)

UIEventTriggerListener* UIEventTriggerListener::Get(engine::GameObject* go) {
    if (!engine::EngineObject::IsAlive(go)) return nullptr;
    if (auto* listener = go->GetComponent<UIEventTriggerListener>();
        listener && engine::EngineObject::IsAlive(listener))
        return listener;
    return go->AddComponent<UIEventTriggerListener>().get();
}

void UIEventTriggerListener::OnPointerClick(uikit::PointerEventData& eventData) {
    core::Ref<VoidDelegate> handlers = OnClick;
    if (handlers) handlers->Invoke(core::Ref<engine::GameObject>(GetGameObject()), eventData.position);
}

bool UIEventTriggerListener::HandlesPointer(uikit::PointerEventKind kind) const {
    return IsActiveAndEnabled() && kind == uikit::PointerEventKind::Click;
}

void UIEventTriggerListener::OnPointerEvent(uikit::PointerEventKind, uikit::PointerEventData& data) {
    OnPointerClick(data);
}

}  // namespace tarvix::shell
