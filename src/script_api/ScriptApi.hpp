// ScriptApi: the script host layer's start-up registration.
#pragma once

namespace tarvix::script_api {

// Fills this layer's slots of the global function table and of the framework's binder list, adds
// its members to the script class "Export2Lua" and registers its managers' factories. Run once at
// start-up, before the bridge's binding; running it again changes nothing. Main thread only.
void RegisterScriptApi();

}  // namespace tarvix::script_api
