// ZyfDelegateUtil: the delegate types of the rich-text components.
#pragma once

#include <string>

#include "platform/core/Delegate.hpp"
#include "platform/engine/EngineObject.hpp"

namespace tarvix::ui {

// Scripts give functions where these are asked for; the bridge stands an adapter behind each.
struct ZyfDelegateUtil {
    ZyfDelegateUtil() = delete;

    using StringDelegate = core::Delegate<void(std::string)>;  // a link handler: the link argument
    using ClickDelegate = core::Delegate<void()>;
    using LongPressDelegate = core::Delegate<void()>;
    // An asset provider or release: (asset key, wanted type) to the loaded object or nothing.
    using AssetDelegate = core::Delegate<core::Ref<engine::EngineObject>(std::string, const core::Type*)>;
};

}  // namespace tarvix::ui
