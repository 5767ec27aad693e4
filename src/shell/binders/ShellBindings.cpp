// ShellBindings: the slot filling.
#include "shell/binders/ShellBindings.hpp"

#include "bridge/server/BindCustom.hpp"
#include "platform/engine/ComponentRegistry.hpp"
#include "shell/anchors/LogicManager.hpp"
#include "shell/binders/BootUiBindings.hpp"
#include "shell/boot/GameManager.hpp"
#include "shell/boot/GameManagerBinding.hpp"
#include "shell/device/DeviceBindings.hpp"
#include "shell/diagnostics/Diagnostics.hpp"
#include "shell/diagnostics/FPSUtil.hpp"
#include "shell/events/EventManager.hpp"
#include "shell/facade/UpdateComponent.hpp"
#include "shell/pointer/UIEventTriggerListener.hpp"
#include "shell/pointer/UISound.hpp"
#include "shell/pools/ObjectPoolManager.hpp"
#include "shell/tasks/TaskMgr.hpp"
#include "shell/timers/TimerManager.hpp"

namespace tarvix::shell {

// Connects the shell to two lists kept by name: BindCustom receives a registration function for
// each script class, and ComponentRegistry receives the component types. The fills hand over
// function addresses only, so no Lua state is needed yet, and the class descriptions are built
// when those functions are called with one. The device and boot UI bindings add their own entries
// in between.
void ShellBindings::Register() {
    using bridge::BindCustom;
    // The slot name repeats the name that the function gives its binder, as with regEventManager
    // and "EventManager", so a rename has to change both.
    BindCustom::fill("EventManager", &regEventManager);
    BindCustom::fill("GameManager", &regGameManager);
    BindCustom::fill("Language", &regLanguage);
    BindCustom::fill("LogicManager", &regLogicManager);
    BindCustom::fill("ObjectPoolManager", &regObjectPoolManager);
    BindCustom::fill("TimerManager", &regTimerManager);
    BindCustom::fill("Util", &regUtil);
    BindCustom::fill("UpdateComponent", &regUpdateComponent);
    // Separate from DeviceBindings::addUtilMembers, which regUtil calls later to extend Util.
    DeviceBindings::Register();
    BootUiBindings::Register();
    // Scripts and templates add and find the shell's components by name.
    engine::ComponentRegistry::Register<EventManager>();
    engine::ComponentRegistry::Register<TimerManager>();
    // The two lists do not match one to one: TaskMgr is registered as a component without a slot
    // above, while Language and Util have slots but are not registered as components.
    engine::ComponentRegistry::Register<TaskMgr>();
    engine::ComponentRegistry::Register<ObjectPoolManager>();
    engine::ComponentRegistry::Register<UpdateComponent>();
    engine::ComponentRegistry::Register<GameManager>();
    engine::ComponentRegistry::Register<LogicManager>();
    // Here, not at start-up in their own files: nothing else in the client refers to them.
    engine::ComponentRegistry::Register<UISound>();
    engine::ComponentRegistry::Register<UIEventTriggerListener>();
    engine::ComponentRegistry::Register<FPSUtil>();
    engine::ComponentRegistry::Register<ForceFps>();
    engine::ComponentRegistry::Register<CheckFrame>();
    engine::ComponentRegistry::Register<Diagnostics>();
}

}  // namespace tarvix::shell
