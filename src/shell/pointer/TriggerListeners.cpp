/*
 * Ties each listener class to the event kinds it takes and to the codes its handlers get. The
 * route table given to the base constructor serves events from the UI event system, while the
 * public On methods call Invoke directly, so code holding a listener can raise an event without
 * the table. The click-only class overrides Dispatch so that both ways also select its object, and
 * it can make up a click of its own. GetParent stands apart from the events and turns an object's
 * place in the hierarchy into a path.
 */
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

using Kind = uikit::PointerEventKind;
using Code = PointerEventType;

// Get adds listeners by type, and templates and scripts name them.
[[maybe_unused]] const bool g_registered = [] {
    using engine::ComponentRegistry;
    // The lambda runs once, when g_registered is initialised. A new listener class needs a line
    // here besides its type definition above.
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
    // Without a current event system nothing is selected, but the click goes on and its handlers
    // still run.
    if (uikit::EventSystem* events = uikit::EventSystem::Current()) events->SetSelectedGameObject(go, data);
}

// Where GetParent's path stops: the object below a stop is not part of any path.
bool IsPathStop(const engine::GameObject& parent, std::string_view childName) {
    const std::string_view name = parent.Name();
    // The Mask rule compares the parent with the child being looked at: "BagMask" stops a child
    // named "Bag", since it ends with "Mask" and starts with "Bag", while "ShopMask" above "Bag"
    // does not.
    return name == "UILayer" || name == "UIBaseLayer" || name == "AnimGo" ||
           name.ends_with("(FullScreenCommon)") || (name.ends_with("Mask") && name.starts_with(childName));
}

// The kinds each class takes, with their codes.
constexpr EventTriggerListener::Route kEnter[] = {{Kind::Enter, Code::PointerEnter}};
constexpr EventTriggerListener::Route kExit[] = {{Kind::Exit, Code::PointerExit}};
// Three routes feed a single handler list, so a handler has to look at the code to tell a press
// (2) from a release (3) or a click (4).
constexpr EventTriggerListener::Route kDownUpClick[] = {
    {Kind::Down, Code::PointerDown}, {Kind::Up, Code::PointerUp}, {Kind::Click, Code::PointerClick}};
constexpr EventTriggerListener::Route kDown[] = {{Kind::Down, Code::PointerDown}};
constexpr EventTriggerListener::Route kUp[] = {{Kind::Up, Code::PointerUp}};
constexpr EventTriggerListener::Route kClick[] = {{Kind::Click, Code::PointerClick}};
constexpr EventTriggerListener::Route kDrag[] = {{Kind::Drag, Code::Drag}};
constexpr EventTriggerListener::Route kDeselect[] = {{Kind::Deselect, Code::Deselect}};
constexpr EventTriggerListener::Route kBeginDrag[] = {{Kind::BeginDrag, Code::BeginDrag}};
constexpr EventTriggerListener::Route kEndDrag[] = {{Kind::EndDrag, Code::EndDrag}};

}  // namespace

// The base keeps only a span over the table, so the table must have static storage; a local array
// would leave the listener with a dangling view.
PointerEnterEventTriggerListener::PointerEnterEventTriggerListener() : EventTriggerListener(kEnter) {}
void PointerEnterEventTriggerListener::OnPointerEnter(PointerEventData* eventData) {
    Invoke(eventData, Code::PointerEnter);
}

PointerExitEventTriggerListener::PointerExitEventTriggerListener() : EventTriggerListener(kExit) {}
void PointerExitEventTriggerListener::OnPointerExit(PointerEventData* eventData) {
    Invoke(eventData, Code::PointerExit);
}

PointUpAndDownAndClickTriggerListener::PointUpAndDownAndClickTriggerListener()
    : EventTriggerListener(kDownUpClick) {}
void PointUpAndDownAndClickTriggerListener::OnPointerDown(PointerEventData* eventData) {
    Invoke(eventData, Code::PointerDown);
}
void PointUpAndDownAndClickTriggerListener::OnPointerUp(PointerEventData* eventData) {
    Invoke(eventData, Code::PointerUp);
}
void PointUpAndDownAndClickTriggerListener::OnPointerClick(PointerEventData* eventData) {
    Invoke(eventData, Code::PointerClick);
}

// This class and the next two reuse codes 2, 3 and 4 but have their own handler lists: a handler
// added to the combined listener is not run by them, nor the other way round.
PointerDownEventTriggerListener::PointerDownEventTriggerListener() : EventTriggerListener(kDown) {}
void PointerDownEventTriggerListener::OnPointerDown(PointerEventData* eventData) {
    Invoke(eventData, Code::PointerDown);
}

PointerUpEventTriggerListener::PointerUpEventTriggerListener() : EventTriggerListener(kUp) {}
void PointerUpEventTriggerListener::OnPointerUp(PointerEventData* eventData) {
    Invoke(eventData, Code::PointerUp);
}

PointerClickEventTriggerListener::PointerClickEventTriggerListener() : EventTriggerListener(kClick) {}
void PointerClickEventTriggerListener::OnPointerClick(PointerEventData* eventData) {
    // Selection comes before the handlers, so a handler that asks the event system already finds
    // the request for this object made.
    Select(GetGameObject(), eventData);
    Invoke(eventData, Code::PointerClick);
}
// The code can be ignored because kClick has one route, PointerClick. Going through OnPointerClick
// gives event system clicks the selection step that the base Dispatch, a plain Invoke, would leave
// out.
void PointerClickEventTriggerListener::Dispatch(Code, PointerEventData& data) { OnPointerClick(&data); }

void PointerClickEventTriggerListener::OnPointerClickAuto() {
    // A handler may destroy this object or drop the last outside reference to it; this one keeps
    // the listener valid until the method returns.
    core::Ref<PointerClickEventTriggerListener> keepAlive(this);
    auto data = core::MakeRef<PointerEventData>();
    if (engine::Transform* transform = GetTransform()) {
        const core::Vector2 screen =
            uikit::RectTransformUtility::WorldToScreenPoint(LogicManager::UiCamera(), transform->Position());
        // Press and current position are equal, so handlers that compare them see a click without
        // movement. Without a transform both keep the values that fresh event data starts with.
        data->position = screen;
        data->pressPosition = screen;
    }
    // Selects with null data first; OnPointerClick then selects the same object again, this time
    // with the made-up data.
    Select(GetGameObject(), nullptr);
    OnPointerClick(data.get());
}

// Climbs recursively and joins the names on the way back. For UILayer > Bag > Grid > Item, Bag
// gives an empty path because its parent is a stop, Grid then gives "Grid" and Item gives
// "Grid/Item". A root object without a parent is left out in the same way as Bag.
std::string PointerClickEventTriggerListener::GetParent(engine::GameObject* oChild) {
    if (!engine::EngineObject::IsAlive(oChild)) return {};
    engine::Transform* parent = oChild->GetTransform()->Parent();
    // Tested afresh at each level with that level's own child name, so the Mask rule can end the
    // climb anywhere on the way up.
    if (!parent || IsPathStop(*parent->GetGameObject(), oChild->Name())) return {};
    std::string path = GetParent(parent->GetGameObject());
    // An empty parent path means the parent is itself left out, so this name starts the path
    // without a leading slash.
    return path.empty() ? oChild->Name() : path + "/" + oChild->Name();
}

DragEventTriggerListener::DragEventTriggerListener() : EventTriggerListener(kDrag) {}
void DragEventTriggerListener::OnDrag(PointerEventData* eventData) { Invoke(eventData, Code::Drag); }

DeselectEventTriggerListener::DeselectEventTriggerListener() : EventTriggerListener(kDeselect) {}
// Takes the base event data, which is all Invoke needs, so a caller can raise code 10 without
// pointer data.
void DeselectEventTriggerListener::OnDeselect(engine::BaseEventData* eventData) {
    Invoke(eventData, Code::Deselect);
}

// Begin, step and end belong to three classes with separate handler lists, so following a whole
// drag takes a handler on each: codes 13, 5 and 14.
BeginDragEventTriggerListener::BeginDragEventTriggerListener() : EventTriggerListener(kBeginDrag) {}
void BeginDragEventTriggerListener::OnBeginDrag(PointerEventData* eventData) {
    Invoke(eventData, Code::BeginDrag);
}

EndDragEventTriggerListener::EndDragEventTriggerListener() : EventTriggerListener(kEndDrag) {}
void EndDragEventTriggerListener::OnEndDrag(PointerEventData* eventData) { Invoke(eventData, Code::EndDrag); }

}  // namespace tarvix::shell
