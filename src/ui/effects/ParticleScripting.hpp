// ParticleScripting: the script classes of the UI particles and their "Export2Lua" member.
#pragma once

namespace tarvix::ui {

// Fills the "UIParticle" and "UIParticleMask" slots of the framework's binder list and adds ResetMask
// to "Export2Lua". Running it again changes nothing.
void RegisterParticleScripting();

}  // namespace tarvix::ui
