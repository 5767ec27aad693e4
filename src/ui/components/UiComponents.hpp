// UiComponents: start-up registration of the view name bindings and the small UI components.
#pragma once

namespace tarvix::ui {

// Registers the small components by type name and fills their slots of the framework's binder list
// and the global function GetUINameBind. Run once at start-up, before the bridge's binding; running it
// again changes nothing. Main thread only.
void RegisterComponents();

}  // namespace tarvix::ui
