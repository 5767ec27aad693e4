// ShellLayer: the application shell's start-up registration and its test reset.
#pragma once

namespace tarvix::shell {

// Fills the shell's slots of the framework's binder list and registers its component types by
// name. Run once at start-up, before the bridge's binding; running it again changes nothing.
// Main thread only.
void Register();

// Returns every static this layer owns to its start value: the settings, the start-up registry
// (with the shell's own managers), the facade, the entry point, the boot, the anchors, the device
// services and the script-side caches of Util. Main thread only.
void ResetForTests();

}  // namespace tarvix::shell
