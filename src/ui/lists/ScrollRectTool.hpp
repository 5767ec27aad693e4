// ScrollRectTool: hands the drags and scrolls of a nested scroll view to the view around it too.
#pragma once

#include "platform/engine/Behaviour.hpp"
#include "platform/uikit/PointerHandler.hpp"
#include "platform/uikit/ScrollRect.hpp"

namespace tarvix::ui {

// On the inner scroll view's object: each begin-drag, drag, end-drag and scroll goes to the outer
// view first and then to the inner one, which also gets it from the event system; the scroll view's
// drag rule makes that second delivery move it once. Main thread only.
class ScrollRectTool final : public engine::Behaviour, public uikit::PointerHandler {
    TARVIX_OBJECT(ScrollRectTool)

public:
    ScrollRectTool() = default;

    void OnBeginDrag(uikit::PointerEventData& data);
    void OnDrag(uikit::PointerEventData& data);
    void OnEndDrag(uikit::PointerEventData& data);
    void OnScroll(uikit::PointerEventData& data);

    bool HandlesPointer(uikit::PointerEventKind kind) const override;
    void OnPointerEvent(uikit::PointerEventKind kind, uikit::PointerEventData& data) override;

    core::Ref<uikit::ScrollRect> parentScroll;      // the outer view
    core::Ref<uikit::ScrollRect> parentScrollSelf;  // the view on this object

private:
    // Calls `step` on the outer view, then on the inner one, each when it is alive.
    void PassOn(void (uikit::ScrollRect::*step)(uikit::PointerEventData&), uikit::PointerEventData& data);
};

}  // namespace tarvix::ui
