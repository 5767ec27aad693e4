#include "shell/pointer/TriggerListeners.hpp"

#include <string_view>

#include "platform/engine/ComponentRegistry.hpp"
#include "platform/engine/GameObject.hpp"
#include "platform/uikit/EventSystem.hpp"
#include "platform/uikit/RectTransformUtility.hpp"
#include "shell/anchors/LogicManager.hpp"

namespace tarvix::shell {

TARVIX_DEFINE_TYPE(PointerEnterEventTriggerListener, "PointerEnterEventTriggerListener", EventTriggerListener)
TARVIX_DEFINE_TYPE(PointerExitEventTriggerListener, "PointerExitEventTriggerListener", EventTriggerListener)
TARVIX_DEFINE_TYPE(PointUpAndDownAndClickTriggerListener, "PointUpAndDownAndClickTriggerListener",
                   EventTriggerListener)
TARVIX_DEFINE_TYPE(PointerDownEventTriggerListener, "PointerDownEventTriggerListener", EventTriggerListener)
TARVIX_DEFINE_TYPE(PointerUpEventTriggerListener, "PointerUpEventTriggerListener", EventTriggerListener)
TARVIX_DEFINE_TYPE(PointerClickEventTriggerListener, "PointerClickEventTriggerListener", EventTriggerListener)
TARVIX_DEFINE_TYPE(DragEventTriggerListener, "DragEventTriggerListener", EventTriggerListener)
TARVIX_DEFINE_TYPE(DeselectEventTriggerListener, "DeselectEventTriggerListener", EventTriggerListener)
TARVIX_DEFINE_TYPE(BeginDragEventTriggerListener, "BeginDragEventTriggerListener", EventTriggerListener)
TARVIX_DEFINE_TYPE(EndDragEventTriggerListener, "EndDragEventTriggerListener", EventTriggerListener)

namespace {

using Kind = PointerEventKind;
using Code = PointerEventType;

// Get adds listeners by type, and templates and scripts name them.
[[maybe_unused]] const bool g_registered = [] {
    using engine::ComponentRegistry;
    ComponentRegistry::Register<EventTriggerListener>();
    ComponentRegistry::Register<PointerEnterEventTriggerListener>();
    ComponentRegistry::Register<PointerExitEventTriggerListener>();
    ComponentRegistry::Register<PointUpAndDownAndClickTriggerListener>();
    ComponentRegistry::Register<PointerDownEventTriggerListener>();
    ComponentRegistry::Register<PointerUpEventTriggerListener>();
    ComponentRegistry::Register<PointerClickEventTriggerListener>();
    ComponentRegistry::Register<DragEventTriggerListener>();
    ComponentRegistry::Register<DeselectEventTriggerListener>();
    ComponentRegistry::Register<BeginDragEventTriggerListener>();
    ComponentRegistry::Register<EndDragEventTriggerListener>();
    return true;
}();

// Makes `go` the selection of the current event system, when there is one.
void Select(engine::GameObject* go, PointerEventData* data) {
    if (uikit::EventSystem* events = uikit::EventSystem::Current()) events->SetSelectedGameObject(go, data);
}

// Where GetParent's path stops: the object below a stop is not part of any path.
bool IsPathStop(const engine::GameObject& parent, std::string_view childName) {
    const std::string_view name = parent.Name();
    return name == "UILayer" || name == "UIBaseLayer" || name == "AnimGo" ||
           name.ends_with("(FullScreenCommon)") || (name.ends_with("Mask") && name.starts_with(childName));
}

}  // namespace

void PointerEnterEventTriggerListener::OnPointerEnter(PointerEventData* eventData) {
    Invoke(eventData, Code::PointerEnter);
}
bool PointerEnterEventTriggerListener::Takes(Kind kind) const { return kind == Kind::Enter; }
void PointerEnterEventTriggerListener::Dispatch(Kind, PointerEventData& data) { OnPointerEnter(&data); }

void PointerExitEventTriggerListener::OnPointerExit(PointerEventData* eventData) {
    Invoke(eventData, Code::PointerExit);
}
bool PointerExitEventTriggerListener::Takes(Kind kind) const { return kind == Kind::Exit; }
void PointerExitEventTriggerListener::Dispatch(Kind, PointerEventData& data) { OnPointerExit(&data); }

void PointUpAndDownAndClickTriggerListener::OnPointerDown(PointerEventData* eventData) {
    Invoke(eventData, Code::PointerDown);
}
void PointUpAndDownAndClickTriggerListener::OnPointerUp(PointerEventData* eventData) {
    Invoke(eventData, Code::PointerUp);
}
void PointUpAndDownAndClickTriggerListener::OnPointerClick(PointerEventData* eventData) {
    Invoke(eventData, Code::PointerClick);
}
bool PointUpAndDownAndClickTriggerListener::Takes(Kind kind) const {
    return kind == Kind::Down || kind == Kind::Up || kind == Kind::Click;
}
void PointUpAndDownAndClickTriggerListener::Dispatch(Kind kind, PointerEventData& data) {
    if (kind == Kind::Down) return OnPointerDown(&data);
    if (kind == Kind::Up) return OnPointerUp(&data);
    OnPointerClick(&data);
}

void PointerDownEventTriggerListener::OnPointerDown(PointerEventData* eventData) {
    Invoke(eventData, Code::PointerDown);
}
bool PointerDownEventTriggerListener::Takes(Kind kind) const { return kind == Kind::Down; }
void PointerDownEventTriggerListener::Dispatch(Kind, PointerEventData& data) { OnPointerDown(&data); }

void PointerUpEventTriggerListener::OnPointerUp(PointerEventData* eventData) {
    Invoke(eventData, Code::PointerUp);
}
bool PointerUpEventTriggerListener::Takes(Kind kind) const { return kind == Kind::Up; }
void PointerUpEventTriggerListener::Dispatch(Kind, PointerEventData& data) { OnPointerUp(&data); }

void PointerClickEventTriggerListener::OnPointerClick(PointerEventData* eventData) {
    Select(GetGameObject(), eventData);
    Invoke(eventData, Code::PointerClick);
}
bool PointerClickEventTriggerListener::Takes(Kind kind) const { return kind == Kind::Click; }
void PointerClickEventTriggerListener::Dispatch(Kind, PointerEventData& data) { OnPointerClick(&data); }

void PointerClickEventTriggerListener::OnPointerClickAuto() {
    core::Ref<PointerClickEventTriggerListener> keepAlive(this);
    auto data = core::MakeRef<PointerEventData>();
    if (engine::Transform* transform = GetTransform()) {
        const core::Vector2 screen =
            uikit::RectTransformUtility::WorldToScreenPoint(LogicManager::UiCamera(), transform->Position());
        data->position = screen;
        data->pressPosition = screen;
    }
    Select(GetGameObject(), nullptr);
    OnPointerClick(data.get());
}

std::string PointerClickEventTriggerListener::GetParent(engine::GameObject* oChild) {
    if (!engine::EngineObject::IsAlive(oChild)) return {};
    engine::Transform* parent = oChild->GetTransform()->Parent();
    if (!parent || IsPathStop(*parent->GetGameObject(), oChild->Name())) return {};
    std::string path = GetParent(parent->GetGameObject());
    return path.empty() ? oChild->Name() : path + "/" + oChild->Name();
}

void DragEventTriggerListener::OnDrag(PointerEventData* eventData) { Invoke(eventData, Code::Drag); }
bool DragEventTriggerListener::Takes(Kind kind) const { return kind == Kind::Drag; }
void DragEventTriggerListener::Dispatch(Kind, PointerEventData& data) { OnDrag(&data); }

void DeselectEventTriggerListener::OnDeselect(engine::BaseEventData* eventData) {
    Invoke(eventData, Code::Deselect);
}
bool DeselectEventTriggerListener::Takes(Kind kind) const { return kind == Kind::Deselect; }
void DeselectEventTriggerListener::Dispatch(Kind, PointerEventData& data) { OnDeselect(&data); }

void BeginDragEventTriggerListener::OnBeginDrag(PointerEventData* eventData) {
    Invoke(eventData, Code::BeginDrag);
}
bool BeginDragEventTriggerListener::Takes(Kind kind) const { return kind == Kind::BeginDrag; }
void BeginDragEventTriggerListener::Dispatch(Kind, PointerEventData& data) { OnBeginDrag(&data); }

void EndDragEventTriggerListener::OnEndDrag(PointerEventData* eventData) { Invoke(eventData, Code::EndDrag); }
bool EndDragEventTriggerListener::Takes(Kind kind) const { return kind == Kind::EndDrag; }
void EndDragEventTriggerListener::Dispatch(Kind, PointerEventData& data) { OnEndDrag(&data); }

}  // namespace tarvix::shell
