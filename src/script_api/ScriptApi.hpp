// ScriptApi: the script host layer's start-up registration and its test reset.
#pragma once

namespace tarvix::script_api {

// Fills this layer's slots of the global function table and of the framework's binder list, adds
// its members to the script class "Export2Lua" and registers its managers' factories. Run once at
// start-up, before the bridge's binding; running it again changes nothing. Main thread only.
void RegisterScriptApi();

// The layer's start-up registration, as every layer has it: RegisterScriptApi.
void Register();

// Returns every static this layer owns to its start value: the recorded "Export2Lua" keys and the
// open local files.
void ResetForTests();

}  // namespace tarvix::script_api
