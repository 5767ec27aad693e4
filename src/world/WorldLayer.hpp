// WorldLayer: the world presentation's start-up registration and its test reset.
#pragma once

namespace tarvix::world {

// Fills the world presentation's slots of the framework's binder list (sorting order, field actors and
// scene, dropped items, swing bones, attachment points, camera rig and movers, effect components, the effect
// visibility members of "Export2Lua", the lighting and the rendering components) and installs the
// sorting-order offsetter in the shell's layer synchronisation. Run once at start-up, before the bridge's
// binding; running it again changes nothing. Main thread only.
void Register();
// Returns every static the layer owns to its start value (the level-global keys already reported,
// the look-at helpers, the lighting components' statics, the rendering's quality switches and tables).
void ResetForTests();

}  // namespace tarvix::world
