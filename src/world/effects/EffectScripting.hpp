// EffectScripting: the effect components for scripts and the effect visibility functions.
#pragma once

namespace tarvix::world {

// Registers the effect component types, fills the slots "ParticleSystemDev" and
// "FullscreenImageScaler" (a type without members) of the custom binder list and adds
// InitActorEffectVisible and ProcessEffectVisible to "Export2Lua". Running it again changes nothing.
void RegisterEffectScripting();

}  // namespace tarvix::world
