// KeyMgr: the per-frame input check that reports clicks and the back key to the scripts.
#pragma once

#include <cstdint>

#include "platform/core/Delegate.hpp"

namespace tarvix::shell {

// Main thread only.
class KeyMgr {
public:
    using KeyListener = core::Delegate<void(bool down)>;

    KeyMgr() = delete;

    // Once the scripts have loaded: a click or a touch that began this frame calls the script
    // global "LaunchScreenClick" (once, whatever the count), the back key (27) going down calls
    // "LaunchKeyHandler" with 27. Before that nothing is called.
    static void UpdateKey();

    // Listeners by key code; the per-frame check does not consult them.
    static void AddKeyListener(int32_t keyCode, core::Ref<KeyListener> ev);
    static void RemoveKeyListener(int32_t keyCode, core::Ref<KeyListener> evHandle);
    static bool HasKeyListener(int32_t keyCode);
};

}  // namespace tarvix::shell
