// BootRegistration: the boot manager's factory.
#include "shell/boot/BootRegistration.hpp"

#include "shell/boot/GameManager.hpp"
#include "shell/facade/StartUpRegistry.hpp"
#include "shell/settings/ManagerName.hpp"

namespace tarvix::shell {

void RegisterBoot() { StartUpRegistry::RegisterManager<GameManager>(ManagerName::Game); }

}  // namespace tarvix::shell
