// EventSystem: finds what the pointer is over and delivers the pointer events.
#pragma once

#include <vector>

#include "platform/engine/ScriptBehaviour.hpp"
#include "platform/uikit/Graphic.hpp"
#include "platform/uikit/PointerHandler.hpp"

namespace tarvix::uikit {

struct RaycastResult {
    core::Ref<engine::GameObject> gameObject;  // the graphic's object
    Graphic* graphic = nullptr;
    int32_t sortingOrder = 0;  // of its canvas
    int32_t depth = 0;         // drawing order in its canvas
    core::Vector3 worldPosition;
};

// One pointer: the mouse's left button from the engine's input each Update, or what a driver feeds
// through ProcessPointer. Targets are the ray cast targets of every enabled canvas; the topmost is the
// one of the highest canvas sorting order, overlay canvases above camera ones at equal order, then the
// one drawn last. Events go to the nearest handler of their kind from the target up. A press and a
// release over the same handler make a click; moving more than the drag threshold while pressed
// begins a drag, which ends at the release; the drag's object is that of the nearest begin-drag
// handler, or of the nearest drag handler when there is none. One object may be the current
// selection: a press on another object, or a new selection, first gives the selected one a Deselect.
// Main thread only.
class EventSystem final : public engine::ScriptBehaviour {
    TARVIX_OBJECT(EventSystem)

public:
    EventSystem() = default;

    // The first enabled event system, or null.
    static EventSystem* Current();

    int32_t PixelDragThreshold() const { return m_dragThreshold; }
    void SetPixelDragThreshold(int32_t pixels) { m_dragThreshold = pixels; }
    // Reads the engine's mouse each Update; off when a driver feeds the pointer.
    bool UseEngineInput() const { return m_useEngineInput; }
    void SetUseEngineInput(bool use) { m_useEngineInput = use; }

    // Every target under the screen point, topmost first.
    std::vector<RaycastResult> RaycastAll(const core::Vector2& screen) const;
    // One step of the pointer: where it is and whether it is pressed.
    void ProcessPointer(const core::Vector2& screen, bool pressed);
    // A scroll over what is under the pointer.
    void ProcessScroll(const core::Vector2& screen, const core::Vector2& delta);
    // The object under the pointer after the last step, or null.
    engine::GameObject* PointerOver() const { return m_data->pointerEnter.get(); }
    bool IsPointerOverGameObject() const { return PointerOver() != nullptr; }

    // The selected object, or null (also once it was destroyed).
    engine::GameObject* CurrentSelectedGameObject() const;
    // Makes `selected` (null: nothing) the selection; the object selected before, when it differs,
    // gets a Deselect with `data` (fresh event data when null).
    void SetSelectedGameObject(engine::GameObject* selected, PointerEventData* data = nullptr);

    // The handler that takes `kind` at `target` or above; null when none does.
    static PointerHandler* FindHandler(engine::GameObject* target, PointerEventKind kind);
    // Delivers to every handler of `kind` on that handler's object, in component order; false when
    // there is none.
    static bool Execute(engine::GameObject* target, PointerEventKind kind, PointerEventData& data);

private:
    // Gives the event to every handler of `kind` on `object`, in component order.
    static void Deliver(const engine::GameObject& object, PointerEventKind kind, PointerEventData& data);

    void Update() override;
    void OnEnable() override;
    void OnDisable() override;
    void ChangeHover(engine::GameObject* over);

    int32_t m_dragThreshold = 10;  // pixels
    bool m_useEngineInput = true;
    bool m_pressed = false;  // the pointer was pressed at the last step
    core::Ref<PointerEventData> m_data = core::MakeRef<PointerEventData>();
    core::Ref<engine::GameObject> m_selected;  // the current selection
};

}  // namespace tarvix::uikit
