// FieldScripting: the field actors, the field scene and the dropped items for scripts.
#pragma once

namespace tarvix::world {

// Registers the component types and fills their slots of the custom binder list.
void RegisterFieldScripting();

}  // namespace tarvix::world
