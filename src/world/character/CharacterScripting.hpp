// CharacterScripting: the swing bones and attachment points of character models for scripts.
#pragma once

namespace tarvix::world {

// Registers the component types and fills their slots of the custom binder list.
void RegisterCharacterScripting();

}  // namespace tarvix::world
