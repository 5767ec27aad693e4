// LightingLayer: the sky, sun, fog, lighting and reflection components' registration.
#pragma once

namespace tarvix::world {

// Registers the components for AddComponent by name and fills the binder slots of those scripts see:
// SkyCtrl, LensFare, ExponentialHeightFogCtrl, SetGlobalSH9 and SetHitData. Main thread only.
void RegisterLighting();
// Returns the lighting statics (the shared weather intensity, the lower-shader table) to their start.
void ResetLightingForTests();

}  // namespace tarvix::world
