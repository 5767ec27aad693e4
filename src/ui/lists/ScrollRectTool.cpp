/*
 * Relays four pointer events to two scroll views. OnPointerEvent picks the method for the kind,
 * and each of those methods hands PassOn a pointer to the ScrollRect member of the same name, so
 * the delivery order and the liveness checks sit in one place.
 */
#include "ui/lists/ScrollRectTool.hpp"

namespace tarvix::ui {

TARVIX_DEFINE_TYPE(ScrollRectTool, "ScrollRectTool", engine::Behaviour)

void ScrollRectTool::PassOn(void (uikit::ScrollRect::*step)(uikit::PointerEventData&),
                            uikit::PointerEventData& data) {
    // Both references are taken before the first call, so a handler that changes the fields cannot
    // redirect or free the second target midway.
    const core::Ref<uikit::ScrollRect> outer = parentScroll, inner = parentScrollSelf;
    if (engine::EngineObject::IsAlive(outer.get())) ((*outer).*step)(data);
    if (engine::EngineObject::IsAlive(inner.get())) ((*inner).*step)(data);
}

void ScrollRectTool::OnBeginDrag(uikit::PointerEventData& data) {
    PassOn(&uikit::ScrollRect::OnBeginDrag, data);
}

void ScrollRectTool::OnDrag(uikit::PointerEventData& data) { PassOn(&uikit::ScrollRect::OnDrag, data); }

void ScrollRectTool::OnEndDrag(uikit::PointerEventData& data) { PassOn(&uikit::ScrollRect::OnEndDrag, data); }

void ScrollRectTool::OnScroll(uikit::PointerEventData& data) { PassOn(&uikit::ScrollRect::OnScroll, data); }

bool ScrollRectTool::HandlesPointer(uikit::PointerEventKind kind) const {
    using Kind = uikit::PointerEventKind;
    // Must list the same kinds as OnPointerEvent.
    return kind == Kind::BeginDrag || kind == Kind::Drag || kind == Kind::EndDrag || kind == Kind::Scroll;
}

void ScrollRectTool::OnPointerEvent(uikit::PointerEventKind kind, uikit::PointerEventData& data) {
    using Kind = uikit::PointerEventKind;
    if (kind == Kind::BeginDrag) OnBeginDrag(data);
    if (kind == Kind::Drag) OnDrag(data);
    if (kind == Kind::EndDrag) OnEndDrag(data);
    if (kind == Kind::Scroll) OnScroll(data);
}

}  // namespace tarvix::ui
