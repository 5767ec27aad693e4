// ShellBindings: the slot filling.
#include "shell/binders/ShellBindings.hpp"

#include "bridge/server/BindCustom.hpp"

namespace tarvix::shell {

void ShellBindings::Register() {
    using bridge::BindCustom;
    BindCustom::fill("EventManager", &regEventManager);
    BindCustom::fill("Language", &regLanguage);
    BindCustom::fill("LogicManager", &regLogicManager);
    BindCustom::fill("ObjectPoolManager", &regObjectPoolManager);
    BindCustom::fill("TimerManager", &regTimerManager);
    BindCustom::fill("Util", &regUtil);
    BindCustom::fill("UpdateComponent", &regUpdateComponent);
}

}  // namespace tarvix::shell
