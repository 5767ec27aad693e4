/*
 * Routes each pointer event from the single handler entry point to the virtual hook for its kind,
 * so a derived class overrides hooks and leaves the dispatch alone.
 */
#include "platform/uikit/GeneralEventTrigger.hpp"

#include "platform/uikit/UiType.hpp"

namespace tarvix::uikit {

TARVIX_DEFINE_ENGINE_TYPE(GeneralEventTrigger, "Engine.EventSystems.GeneralEventTrigger", engine::Behaviour)

namespace {
[[maybe_unused]] const bool g_registered = (engine::ComponentRegistry::Register<GeneralEventTrigger>(), true);
}  // namespace

// The kind is ignored, so events are taken even when their hook is empty. Once disabled or
// inactive it declines, and the search goes on to the objects above.
bool GeneralEventTrigger::HandlesPointer(PointerEventKind) const { return IsActiveAndEnabled(); }

void GeneralEventTrigger::OnPointerEvent(PointerEventKind kind, PointerEventData& data) {
    // There is no default case: a new kind needs its own case and hook here, or its events are
    // taken and do nothing.
    switch (kind) {
        case PointerEventKind::Enter:
            return OnPointerEnter(data);
        case PointerEventKind::Exit:
            return OnPointerExit(data);
        case PointerEventKind::Down:
            return OnPointerDown(data);
        case PointerEventKind::Up:
            return OnPointerUp(data);
        case PointerEventKind::Click:
            return OnPointerClick(data);
        case PointerEventKind::PotentialDrag:
            return OnPotentialDrag(data);
        case PointerEventKind::BeginDrag:
            return OnBeginDrag(data);
        case PointerEventKind::Drag:
            return OnDrag(data);
        case PointerEventKind::EndDrag:
            return OnEndDrag(data);
        case PointerEventKind::Scroll:
            return OnScroll(data);
        case PointerEventKind::Deselect:
            return OnDeselect(data);
    }
}

}  // namespace tarvix::uikit
