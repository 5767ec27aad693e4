// ResourcesLayer: the resources layer's start-up registration and its test reset.
#pragma once

namespace tarvix::resources {

// Registers the configuration tables' and the resource manager's script functions and classes and
// installs the resources' port for the boot. Run once at start-up, before the bridge's binding;
// running it again changes nothing. Main thread only.
void Register();

// Returns every static this layer owns to its start value: the tables and the resource loader.
void ResetForTests();

}  // namespace tarvix::resources
