/*
 * Turns pointer positions and button states into events on scene objects. Each pointer step ray
 * casts the enabled graphics, takes the topmost hit, updates the hover and then runs the press,
 * drag or release part, depending on how the button state changed. These parts share one event
 * data object per pointer, which carries the press object, the drag object and the click
 * eligibility from press to release. Handlers may destroy objects or step other pointers, so
 * references are held and liveness is checked again between deliveries.
 */
#include "platform/uikit/EventSystem.hpp"

#include <algorithm>

#include "platform/engine/Input.hpp"
#include "platform/engine/detail/CallbackGuard.hpp"
#include "platform/uikit/Canvas.hpp"
#include "platform/uikit/RectTransformUtility.hpp"
#include "platform/uikit/UiType.hpp"

namespace tarvix::uikit {

using core::Vector2;

TARVIX_DEFINE_ENGINE_ENUM(PointerEventKind, "Engine.EventSystems.PointerEventKind", {"Enter", 0}, {"Exit", 1},
                          {"Down", 2}, {"Up", 3}, {"Click", 4}, {"BeginDrag", 5}, {"Drag", 6}, {"EndDrag", 7},
                          {"Scroll", 8}, {"Deselect", 9}, {"PotentialDrag", 10})
TARVIX_DEFINE_ENGINE_TYPE(PointerEventData, "Engine.EventSystems.PointerEventData", engine::BaseEventData)
TARVIX_DEFINE_ENGINE_TYPE(EventSystem, "Engine.EventSystems.EventSystem", engine::ScriptBehaviour)

namespace {

// Allocated once and not destroyed, so a call late in program exit still finds a valid list. It is
// in order of enabling, which decides the current system.
std::vector<EventSystem*>& EnabledSystems() {
    static auto* systems = new std::vector<EventSystem*>();  // main thread only
    return *systems;
}

[[maybe_unused]] const bool g_declared = [] {
    engine::ComponentRegistry::Register<EventSystem>();
    engine::detail::MemberDecl<EventSystem>()
        .Property("pixelDragThreshold", &EventSystem::PixelDragThreshold, &EventSystem::SetPixelDragThreshold)
        .Property("useEngineInput", &EventSystem::UseEngineInput, &EventSystem::SetUseEngineInput);
    return true;
}();

// RaycastAll dereferences the canvas and the rectangle of a graphic that passes here, so both null
// checks must stay.
bool IsTarget(const Graphic& graphic) {
    Canvas* canvas = graphic.GetCanvas();
    return graphic.RaycastTarget() && graphic.IsActiveAndEnabled() && canvas &&
           canvas->IsActiveAndEnabled() && graphic.Rect();
}

// Overlay canvases draw over camera and world ones.
int32_t ModeRank(const Canvas& canvas) { return canvas.EventCamera() ? 0 : 1; }

// The object that takes an event: the handler's own object.
engine::GameObject* HandlerObject(PointerHandler* handler) {
    // This casts across the class hierarchy: the handler interface and the component are separate
    // bases of one object.
    auto* component = dynamic_cast<engine::Component*>(handler);
    return component ? component->GetGameObject() : nullptr;
}

// `object` is `target` or one of its ancestors.
bool IsAtOrAbove(const engine::GameObject* object, const engine::GameObject* target) {
    for (engine::Transform* level = target ? target->GetTransform() : nullptr; level; level = level->Parent())
        if (level->GetGameObject() == object) return true;
    return false;
}

}  // namespace

EventSystem* EventSystem::Current() { return EnabledSystems().empty() ? nullptr : EnabledSystems().front(); }

void EventSystem::OnEnable() { EnabledSystems().push_back(this); }

void EventSystem::OnDisable() { std::erase(EnabledSystems(), this); }

std::vector<RaycastResult> EventSystem::RaycastAll(const Vector2& screen) const {
    for (Canvas* canvas : Canvas::AllEnabled()) canvas->Refresh();
    struct Ranked {
        RaycastResult result;
        int32_t modeRank;
    };
    std::vector<Ranked> hits;
    for (Graphic* graphic : Graphic::AllEnabled()) {
        if (!IsTarget(*graphic)) continue;
        Canvas& canvas = *graphic->GetCanvas();
        engine::Camera* camera = canvas.EventCamera();
        core::Vector3 world;
        // A graphic that is hit but whose rectangle gives no world point is dropped too, so each
        // result has a world position.
        if (!graphic->Raycast(screen, camera) || !RectTransformUtility::ScreenPointToWorldPointInRectangle(
                                                     *graphic->Rect(), screen, camera, world))
            continue;
        hits.push_back({{core::Ref<engine::GameObject>(graphic->GetGameObject()), graphic,
                         canvas.SortingOrder(), graphic->Depth(), world},
                        ModeRank(canvas)});
    }
    // A camera canvas of order 5 comes before an overlay one of order 0, but at equal orders the
    // overlay canvas wins. Full ties keep the order of Graphic::AllEnabled.
    std::stable_sort(hits.begin(), hits.end(), [](const Ranked& a, const Ranked& b) {
        if (a.result.sortingOrder != b.result.sortingOrder)
            return a.result.sortingOrder > b.result.sortingOrder;
        if (a.modeRank != b.modeRank) return a.modeRank > b.modeRank;
        return a.result.depth > b.result.depth;
    });
    std::vector<RaycastResult> results;
    results.reserve(hits.size());
    for (Ranked& hit : hits) results.push_back(std::move(hit.result));
    return results;
}

// Stops at the first object, going up, with a live component that takes the kind. A component that
// declines is passed over, so it does not block handlers above it.
PointerHandler* EventSystem::FindHandler(engine::GameObject* target, PointerEventKind kind) {
    for (engine::Transform* level = target ? target->GetTransform() : nullptr; level;
         level = level->Parent()) {
        for (const core::Ref<engine::Component>& component : level->GetGameObject()->Components()) {
            auto* handler = dynamic_cast<PointerHandler*>(component.get());
            if (handler && engine::EngineObject::IsAlive(component.get()) && handler->HandlesPointer(kind))
                return handler;
        }
    }
    return nullptr;
}

// The search only picks the object; Deliver then offers the event to each handler there.
// HandlerObject cannot give null here, since FindHandler takes its handlers from components.
bool EventSystem::Execute(engine::GameObject* target, PointerEventKind kind, PointerEventData& data) {
    PointerHandler* found = FindHandler(target, kind);
    if (!found) return false;
    Deliver(*HandlerObject(found), kind, data);
    return true;
}

void EventSystem::Deliver(const engine::GameObject& object, PointerEventKind kind, PointerEventData& data) {
    // A copy: a handler may add or remove components of the object.
    const std::vector<core::Ref<engine::Component>> components = object.Components();
    for (const core::Ref<engine::Component>& component : components) {
        auto* handler = dynamic_cast<PointerHandler*>(component.get());
        // Tested at each handler's turn, since an earlier one may have destroyed or disabled this
        // one.
        if (!handler || !engine::EngineObject::IsAlive(component.get()) || !handler->HandlesPointer(kind))
            continue;
        engine::detail::GuardedCall(component.get(), "OnPointerEvent",
                                    [&] { handler->OnPointerEvent(kind, data); });
    }
}

engine::GameObject* EventSystem::CurrentSelectedGameObject() const {
    return engine::EngineObject::IsAlive(m_selected.get()) ? m_selected.get() : nullptr;
}

// The new selection is in place before the Deselect goes out, so a handler that asks for the
// current selection sees the new one. The local reference keeps the old object for the delivery.
void EventSystem::SetSelectedGameObject(engine::GameObject* selected, PointerEventData* data) {
    core::Ref<engine::GameObject> previous = std::move(m_selected);
    m_selected = core::Ref<engine::GameObject>(selected);
    if (previous.get() == selected || !engine::EngineObject::IsAlive(previous.get())) return;
    core::Ref<PointerEventData> fresh =
        data ? core::Ref<PointerEventData>(data) : core::MakeRef<PointerEventData>();
    Deliver(*previous, PointerEventKind::Deselect, *fresh);  // its own, not an ancestor's
}

EventSystem::PointerState& EventSystem::StateOf(int32_t pointerId) {
    PointerState& state = m_pointers[pointerId];
    if (!state.data) {
        state.data = core::MakeRef<PointerEventData>();
        state.data->pointerId = pointerId;
    }
    return state;
}

engine::GameObject* EventSystem::PointerOver() const {
    auto found = m_pointers.find(m_lastPointer);
    return found == m_pointers.end() ? nullptr : found->second.data->pointerEnter.get();
}

bool EventSystem::IsPointerPressed(int32_t pointerId) const {
    auto found = m_pointers.find(pointerId);
    return found != m_pointers.end() && found->second.pressed;
}

// The new object is stored before either event, so Exit and Enter handlers both read it from
// pointerEnter. When the nearest handler of both objects is a common ancestor, that ancestor gets
// the Exit and then the Enter.
void EventSystem::ChangeHover(PointerEventData& data, engine::GameObject* over) {
    if (data.pointerEnter.get() == over) return;
    core::Ref<engine::GameObject> left = data.pointerEnter;
    data.pointerEnter = core::Ref<engine::GameObject>(over);
    if (engine::EngineObject::IsAlive(left.get())) Execute(left.get(), PointerEventKind::Exit, data);
    if (engine::EngineObject::IsAlive(over)) Execute(over, PointerEventKind::Enter, data);
}

void EventSystem::Press(PointerEventData& data, engine::GameObject* over, engine::Camera* camera) {
    // A press on the selected object or on something below it keeps the selection; a press
    // elsewhere, empty space included, clears it.
    if (CurrentSelectedGameObject() && !IsAtOrAbove(CurrentSelectedGameObject(), over)) {
        SetSelectedGameObject(nullptr, &data);
        if (!engine::EngineObject::IsAlive(over)) over = nullptr;
    }
    data.pressPosition = data.position;
    data.pressEventCamera = core::Ref<engine::Camera>(camera);
    data.dragging = false;
    data.eligibleForClick = true;
    PointerHandler* down = FindHandler(over, PointerEventKind::Down);
    PointerHandler* click = FindHandler(over, PointerEventKind::Click);
    // The nearest Down handler's object is preferred to the nearest Click handler's. Release sends
    // a Click only if the Click handler it finds is on this same object.
    data.pointerPress = core::Ref<engine::GameObject>(down    ? HandlerObject(down)
                                                      : click ? HandlerObject(click)
                                                              : nullptr);
    // The drag goes to the nearest begin-drag handler, or without one to the nearest drag handler.
    PointerHandler* drag = FindHandler(over, PointerEventKind::BeginDrag);
    if (!drag) drag = FindHandler(over, PointerEventKind::Drag);
    data.pointerDrag = core::Ref<engine::GameObject>(drag ? HandlerObject(drag) : nullptr);
    if (down) Execute(over, PointerEventKind::Down, data);
    if (engine::EngineObject::IsAlive(data.pointerDrag.get()))
        Execute(data.pointerDrag.get(), PointerEventKind::PotentialDrag, data);
}

void EventSystem::DragStep(PointerEventData& data) {
    const Vector2 moved{data.position.x - data.pressPosition.x, data.position.y - data.pressPosition.y};
    // Comparing squares needs no root, and reaching the threshold is enough: with 10 pixels, a
    // move of (6, 8) gives 36 + 64 = 100 and begins the drag.
    if (!data.dragging && moved.SqrMagnitude() >= float(m_dragThreshold * m_dragThreshold)) {
        data.dragging = true;
        data.eligibleForClick = false;
        Execute(data.pointerDrag.get(), PointerEventKind::BeginDrag, data);
    }
    // The step that begins the drag also sends a Drag if the pointer moved in it. The object is
    // checked again because a BeginDrag handler may have destroyed it.
    if (data.dragging && (data.delta.x != 0 || data.delta.y != 0) &&
        engine::EngineObject::IsAlive(data.pointerDrag.get()))
        Execute(data.pointerDrag.get(), PointerEventKind::Drag, data);
}

// Sends Up, then Click, then EndDrag, and clears the press fields only afterwards, so handlers can
// still read them. Eligibility is read after Up, so an Up handler can still call off the click by
// clearing it.
void EventSystem::Release(PointerEventData& data, engine::GameObject* over) {
    core::Ref<engine::GameObject> pressedObject = data.pointerPress;
    if (engine::EngineObject::IsAlive(pressedObject.get())) {
        Execute(pressedObject.get(), PointerEventKind::Up, data);
        PointerHandler* click = FindHandler(over, PointerEventKind::Click);
        if (click && HandlerObject(click) == pressedObject.get() && data.eligibleForClick) {
            ++data.clickCount;
            Execute(pressedObject.get(), PointerEventKind::Click, data);
        }
    }
    if (data.dragging && engine::EngineObject::IsAlive(data.pointerDrag.get()))
        Execute(data.pointerDrag.get(), PointerEventKind::EndDrag, data);
    data.pointerPress = nullptr;
    data.pointerDrag = nullptr;
    data.dragging = false;
    data.eligibleForClick = false;
}

void EventSystem::ProcessPointer(int32_t pointerId, const Vector2& screen, bool pressed) {
    m_lastPointer = pointerId;
    const bool known = m_pointers.contains(pointerId);
    PointerState& state = StateOf(pointerId);
    if (!known) state.data->position = screen;  // a new touch has not moved yet
    // Held: a handler may process another pointer, which can grow the map, or end this one.
    core::Ref<PointerEventData> held = state.data;
    PointerEventData& data = *held;
    const bool wasPressed = state.pressed;
    // Stored before any handler runs, so IsPointerPressed gives the new state inside them;
    // wasPressed keeps the old one for the comparisons below.
    state.pressed = pressed;
    data.delta = {screen.x - data.position.x, screen.y - data.position.y};
    data.position = screen;
    std::vector<RaycastResult> hits = RaycastAll(screen);
    engine::GameObject* over = hits.empty() ? nullptr : hits.front().gameObject.get();
    // Held before any handler runs: an Enter or Exit handler may destroy the camera or the hit object.
    core::Ref<engine::Camera> camera(hits.empty() ? nullptr
                                                  : hits.front().graphic->GetCanvas()->EventCamera());
    ChangeHover(data, over);
    if (!engine::EngineObject::IsAlive(over)) over = nullptr;
    if (!engine::EngineObject::IsAlive(camera.get())) camera = nullptr;

    if (pressed && !wasPressed) Press(data, over, camera.get());
    // This also runs in the step of the press, where the distance is 0 and reaches only a
    // threshold of 0. Without a live drag object no drag begins, so moving does not cost the press
    // its click.
    if (pressed && engine::EngineObject::IsAlive(data.pointerDrag.get())) DragStep(data);
    if (!pressed && wasPressed) {
        Release(data, over);
        // The mouse keeps its entry and hover between presses. A touch gets its Exit first, while
        // its entry still exists, and PointerOver then gives null until another pointer step.
        if (pointerId != kMousePointer) {  // a lifted finger is over nothing
            ChangeHover(data, nullptr);
            m_pointers.erase(pointerId);
        }
    }
}

void EventSystem::ProcessScroll(const Vector2& screen, const Vector2& delta) {
    std::vector<RaycastResult> hits = RaycastAll(screen);
    if (hits.empty()) return;
    PointerEventData& data = *StateOf(kMousePointer).data;
    data.scrollDelta = delta;
    Execute(hits.front().gameObject.get(), PointerEventKind::Scroll, data);
}

void EventSystem::Update() {
    // Only the current system reads the mouse, so several enabled ones do not each send the same
    // events.
    if (!m_useEngineInput || Current() != this) return;
    core::Vector3 mouse = engine::Input::MousePosition();
    ProcessPointer({mouse.x, mouse.y}, engine::Input::GetMouseButton(0));
}

}  // namespace tarvix::uikit
