// BootUiBindings: fills the slots of the pointer listeners, the loading view and the frame counter.
#pragma once

#include <lua.hpp>

namespace tarvix::shell {

void regEventTriggerListener(lua_State* L);
void regPointerClickEventTriggerListener(lua_State* L);
void regPointerDownEventTriggerListener(lua_State* L);
void regPointerUpEventTriggerListener(lua_State* L);
void regBeginDragEventTriggerListener(lua_State* L);
void regDragEventTriggerListener(lua_State* L);
void regEndDragEventTriggerListener(lua_State* L);
void regPointerEnterEventTriggerListener(lua_State* L);
void regPointerExitEventTriggerListener(lua_State* L);
void regDeselectEventTriggerListener(lua_State* L);
void regPointUpAndDownAndClickTriggerListener(lua_State* L);
void regUIPassEvent(lua_State* L);
void regViewLoader(lua_State* L);
void regFPSCounter(lua_State* L);

class BootUiBindings {
public:
    BootUiBindings() = delete;
    // Puts the functions above into their slots and registers the components by name; called by
    // ShellBindings::Register.
    static void Register();
};

}  // namespace tarvix::shell
