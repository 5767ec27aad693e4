// EventSystem: finds what the pointer is over and delivers the pointer events.
#pragma once

#include <map>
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

// Pointers: the mouse's left button (pointer id -1) from the engine's input each Update, and what a
// driver feeds through ProcessPointer, each pointer id with its own event data; a touch (id 0 and up)
// leaves its object and is forgotten when it is released. Targets are the ray cast targets of every enabled
// canvas; the topmost is the one of the highest canvas sorting order, overlay canvases above camera ones at
// equal order, then the one drawn last. Events go to the nearest handler of their kind from the target up. A
// press and a release over the same handler make a click; moving more than the drag threshold while pressed
// begins a drag, which ends at the release and makes the release no click; the drag's object is
// that of the nearest begin-drag handler, or of the nearest drag handler when there is none, and it
// gets a PotentialDrag at the press. One object may be the current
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
    static constexpr int32_t kMousePointer = -1;

    // One step of a pointer: where it is and whether it is pressed.
    void ProcessPointer(int32_t pointerId, const core::Vector2& screen, bool pressed);
    void ProcessPointer(const core::Vector2& screen, bool pressed) {
        ProcessPointer(kMousePointer, screen, pressed);
    }
    // Whether the pointer was pressed at its last step.
    bool IsPointerPressed(int32_t pointerId) const;
    // A scroll over what is under the pointer, with the mouse's event data.
    void ProcessScroll(const core::Vector2& screen, const core::Vector2& delta);
    // The object under the pointer of the last step, or null.
    engine::GameObject* PointerOver() const;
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
    // What the event system keeps of one pointer between its steps.
    struct PointerState {
        core::Ref<PointerEventData> data;  // handed to every handler of this pointer
        bool pressed = false;              // pressed at its last step
    };
    PointerState& StateOf(int32_t pointerId);
    static void ChangeHover(PointerEventData& data, engine::GameObject* over);
    void Press(PointerEventData& data, engine::GameObject* over, engine::Camera* camera);
    void Release(PointerEventData& data, engine::GameObject* over);
    void DragStep(PointerEventData& data);

    int32_t m_dragThreshold = 10;  // pixels
    bool m_useEngineInput = true;
    std::map<int32_t, PointerState> m_pointers;  // by pointer id
    int32_t m_lastPointer = kMousePointer;       // the pointer of the last step
    core::Ref<engine::GameObject> m_selected;    // the current selection
};

}  // namespace tarvix::uikit
