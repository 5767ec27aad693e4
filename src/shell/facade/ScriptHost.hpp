// ScriptHost: what the shell asks of the script host, which the manager "LuaManager" provides.
#pragma once

#include <span>
#include <string>

#include "platform/core/Var.hpp"

namespace tarvix::shell {

// The script host's manager implements this beside Manager; the shell finds it by the name
// "LuaManager" and calls it on the main thread.
class IScriptHost {
public:
    virtual ~IScriptHost() = default;

    // Calls the script function of that dotted global name: null, the single result, or an object
    // array of all results; script failures go to the state's error function.
    virtual core::Var CallFunction(const std::string& name, std::span<const core::Var> args) = 0;
    // The scripts have finished loading.
    virtual bool LuaLoadComplete() const = 0;
    // One full script garbage collection.
    virtual void LuaGC() = 0;

    // The boot's calls: start the binding (the script load follows on the task pool and reports to
    // GameManager::OnThreadFinish); false when the binding failed.
    virtual bool InitStart() = 0;
    // Stops the task pool and calls the script global "Main" once; false (logged) when it failed.
    virtual bool OnMainStart() = 0;
    // Unloads the script bundles.
    virtual void Close() = 0;

    // The registered "LuaManager" as a script host, or null.
    static IScriptHost* Find();
};

}  // namespace tarvix::shell
