// UiLayer: the UI widget layer's start-up registration and its test reset.
#pragma once

namespace tarvix::ui {

// Fills this layer's slots of the framework's binder list and of the global function table, and adds
// its members to the script class "Export2Lua". Run once at start-up, before the bridge's binding;
// running it again changes nothing. Main thread only.
void Register();

// Returns every static this layer owns to its start value.
void ResetForTests();

}  // namespace tarvix::ui
