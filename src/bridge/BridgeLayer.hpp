// BridgeLayer: the scripting bridge's start-up registration and its test reset.
#pragma once

namespace tarvix::bridge {

// The bridge is the lowest layer: it fills no hook of another, and its binder list and global
// function table are what the layers above fill. Kept so every layer starts the same way.
void Register();

// Returns every static the layer owns to its start value (its states and loaded modules belong to
// the server and go with the server's close).
void ResetForTests();

}  // namespace tarvix::bridge
