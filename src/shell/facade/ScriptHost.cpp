// ScriptHost: finding the script host among the managers.
#include "shell/facade/ScriptHost.hpp"

#include "shell/facade/Facade.hpp"
#include "shell/settings/ManagerName.hpp"

namespace tarvix::shell {

IScriptHost* IScriptHost::Find() {
    return dynamic_cast<IScriptHost*>(AppFacade::Instance().GetManager(ManagerName::Lua));
}

}  // namespace tarvix::shell
