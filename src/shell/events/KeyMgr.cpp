// KeyMgr: the click and back-key check, and the key listener map.
#include "shell/events/KeyMgr.hpp"

#include <array>
#include <map>

#include "platform/engine/Input.hpp"
#include "shell/events/DelegateMap.hpp"
#include "shell/facade/ScriptHost.hpp"
#include "shell/util/Util.hpp"

namespace tarvix::shell {

namespace {

// Polls the engine's input once per call and passes clicks and the back key to script globals. The
// listener map is kept apart from that path, as combined delegates by key code.
constexpr int32_t kBackKey = 27;

std::map<int32_t, core::Ref<KeyMgr::KeyListener>>& dictKeyEv() {
    static std::map<int32_t, core::Ref<KeyMgr::KeyListener>> map;
    return map;
}

bool clicked() {
    using engine::Input;
    // The mouse is asked first, then the touch at index 0 alone; the count check keeps GetTouch
    // from being called with no touch present.
    if (Input::GetMouseButtonDown(0)) return true;
    return Input::TouchCount() > 0 && Input::GetTouch(0).phase == engine::TouchPhase::Began;
}

}  // namespace

void KeyMgr::UpdateKey() {
    const IScriptHost* host = IScriptHost::Find();
    // Read once, so both checks below act on the same answer; without a script host it is false.
    const bool loaded = host && host->LuaLoadComplete();
    if (clicked() && loaded) Util::PCallMethod("", "LaunchScreenClick", {});
    if (engine::Input::GetKeyDown(kBackKey) && loaded) {
        const std::array<core::Var, 1> args{core::Var(kBackKey)};
        Util::PCallMethod("", "LaunchKeyHandler", args);
    }
}

void KeyMgr::AddKeyListener(int32_t keyCode, core::Ref<KeyListener> ev) {
    CombineInto(dictKeyEv(), keyCode, ev);
}

void KeyMgr::RemoveKeyListener(int32_t keyCode, core::Ref<KeyListener> evHandle) {
    RemoveFrom(dictKeyEv(), keyCode, evHandle);
}

bool KeyMgr::HasKeyListener(int32_t keyCode) { return dictKeyEv().contains(keyCode); }

}  // namespace tarvix::shell
