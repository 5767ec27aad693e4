// PointerHandler: the interface of components that take pointer events.
#pragma once

#include "platform/uikit/PointerEventData.hpp"

namespace tarvix::uikit {

// A component that takes pointer events implements this besides deriving from a component class. The
// event system gives each event to the nearest object, from the target up through its parents, that
// has an enabled handler for that kind.
class PointerHandler {
public:
    virtual ~PointerHandler() = default;

    virtual bool HandlesPointer(PointerEventKind kind) const = 0;
    virtual void OnPointerEvent(PointerEventKind kind, PointerEventData& data) = 0;
};

}  // namespace tarvix::uikit
