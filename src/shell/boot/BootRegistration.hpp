// BootRegistration: the client's boot joins the start command.
#pragma once

namespace tarvix::shell {

// Registers the manager "GameManager", whose start runs the boot. The client calls it before the
// start command; script mode does not, so its start has no boot. Main thread only.
void RegisterBoot();

}  // namespace tarvix::shell
