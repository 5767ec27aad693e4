// ZyfDelegateUtil: the delegate types of the rich-text components.
#pragma once

#include <string>

#include "platform/core/Delegate.hpp"
#include "platform/engine/BaseEventData.hpp"
#include "platform/engine/GameObject.hpp"

namespace tarvix::ui {

// Scripts give functions where these are asked for; the bridge stands an adapter behind each.
struct ZyfDelegateUtil {
    ZyfDelegateUtil() = delete;

    using StringDelegate = core::Delegate<void(std::string)>;  // a link handler: the link argument
    using ClickDelegate = core::Delegate<void()>;
    using LongPressDelegate = core::Delegate<void()>;
    // An asset provider or release: (asset key, wanted type) to the loaded object or nothing.
    using AssetDelegate = core::Delegate<core::Ref<engine::EngineObject>(std::string, const core::Type*)>;
    // Neither rich-text component uses it.
    using VoidDelegate =
        core::Delegate<void(core::Ref<engine::GameObject>, core::Ref<engine::BaseEventData>)>;
};

}  // namespace tarvix::ui
