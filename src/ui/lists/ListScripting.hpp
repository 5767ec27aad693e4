// ListScripting: the list boxes' component types and their script classes.
#pragma once

namespace tarvix::ui {

// Registers the list components with the engine and fills their slots of the custom binder list.
void RegisterLists();

// Returns the list boxes' shared statics to their start values.
void ResetListStatics();

}  // namespace tarvix::ui
