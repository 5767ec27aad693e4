// RenderingComponents: the world-rendering components' registration with the engine and the scripts.
#pragma once

namespace tarvix::world {

// Makes every world-rendering component addable by name and fills the binder slots of those scripts
// see. Main thread only, at start-up.
void RegisterRenderingComponents();
// Returns the world-rendering statics (quality switches, loaded-object tables, depth switch) to their
// start values.
void ResetRenderingForTests();

}  // namespace tarvix::world
