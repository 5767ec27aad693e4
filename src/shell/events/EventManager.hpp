// EventManager: the manager "EventManager", a bus of named events with combined handlers.
#pragma once

#include <map>
#include <string>

#include "platform/core/Delegate.hpp"
#include "shell/facade/Manager.hpp"

namespace tarvix::shell {

// Main thread only. A firing calls the handlers combined when it began: handlers added or removed
// meanwhile count from the next firing.
class EventManager final : public Manager {
    TARVIX_OBJECT(EventManager)

public:
    using EventHandler = core::Delegate<void(core::Ref<core::Object> sender, core::Ref<core::Object> args)>;

    // Appends `evHandle` (a handler added twice is called twice).
    void AddEventListener(const std::string& eventName, core::Ref<EventHandler> evHandle);
    // Removes the last occurrence of `evHandle`; the name goes once no handler is left.
    void RemoveEventListener(const std::string& eventName, core::Ref<EventHandler> evHandle);
    void FireEvent(const std::string& eventName, core::Ref<core::Object> sender,
                   core::Ref<core::Object> args);

    bool HasEvent(const std::string& eventName) const { return dictEv.contains(eventName); }

private:
    std::map<std::string, core::Ref<EventHandler>> dictEv;  // event name -> combined handler
};

// The fixed event names of the game; each equals its field name.
struct EventName {
    static constexpr std::string_view UI_OnJoystickMoveStart = "UI_OnJoystickMoveStart";
    static constexpr std::string_view UI_OnJoystickMove = "UI_OnJoystickMove";
    static constexpr std::string_view UI_OnJoystickMoveEnd = "UI_OnJoystickMoveEnd";
    static constexpr std::string_view UI_OnTerrainSimpleTap = "UI_OnTerrainSimpleTap";
    static constexpr std::string_view UI_OnAttackBtnClick = "UI_OnAttackBtnClick";
    static constexpr std::string_view OnSwitchScene = "OnSwitchScene";
    static constexpr std::string_view OnSceneReady = "OnSceneReady";
    static constexpr std::string_view OnMateReady = "OnMateReady";
    static constexpr std::string_view InitMainScene = "InitMainScene";
    static constexpr std::string_view OnPlayPlot = "OnPlayPlot";
    static constexpr std::string_view OnPlayerCastSkill = "OnPlayerCastSkill";
};

}  // namespace tarvix::shell
