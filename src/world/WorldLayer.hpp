// WorldLayer: the world presentation's start-up registration and its test reset.
#pragma once

namespace tarvix::world {

// Fills the world presentation's slots of the framework's binder list and installs the sorting-order
// offsetter in the shell's layer synchronisation. Run once at start-up, before the bridge's binding;
// running it again changes nothing. Main thread only.
void Register();
// Returns every static the layer owns to its start value.
void ResetForTests();

}  // namespace tarvix::world
