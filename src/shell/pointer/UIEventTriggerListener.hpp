// UIEventTriggerListener: a plain click listener that reports the object and the pointer position.
#pragma once

#include "platform/core/Delegate.hpp"
#include "platform/core/Vector2.hpp"
#include "platform/uikit/GeneralEventTrigger.hpp"

namespace tarvix::shell {

// Acts on clicks; as a general event trigger it also takes every other kind, doing nothing with them
// (framework code, not scripts, uses it). Main thread only.
class UIEventTriggerListener final : public uikit::GeneralEventTrigger {
    TARVIX_OBJECT(UIEventTriggerListener)

public:
    using VoidDelegate = core::Delegate<void(core::Ref<engine::GameObject> go, core::Vector2 delta)>;

    UIEventTriggerListener() = default;

    // Null for no object; else the object's listener, added when it has none.
    static UIEventTriggerListener* Get(engine::GameObject* go);

    // Calls OnClick, when set, with this object and the pointer's screen position.
    void OnPointerClick(uikit::PointerEventData& eventData) override;

    core::Ref<VoidDelegate> OnClick;  // null at creation
};

}  // namespace tarvix::shell
