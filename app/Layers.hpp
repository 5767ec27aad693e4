// Layers: the start-up registrations of every layer, shared by the client and script modes.
#pragma once

namespace tarvix::app {

// Fills the layers' hooks (binder-list slots, global functions, script-class members, manager
// factories) before the bridge binds its lists. Running it again changes nothing.
void RegisterLayers();

}  // namespace tarvix::app
