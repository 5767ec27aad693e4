// UtilScript: calls into scripts by dotted name, position names and the memory sweep.
#include <exception>
#include <vector>

#include "bridge/binding/DelegateBridge.hpp"
#include "bridge/marshal/Marshal.hpp"
#include "bridge/server/TarvixSvr.hpp"
#include "bridge/state/LuaDLL.hpp"
#include "bridge/state/LuaStackGuard.hpp"
#include "platform/core/Convert.hpp"
#include "platform/core/Exception.hpp"
#include "platform/engine/AsyncOperation.hpp"
#include "platform/engine/EngineLog.hpp"
#include "platform/engine/Resources.hpp"
#include "shell/facade/ScriptHost.hpp"
#include "shell/settings/SystemDefine.hpp"
#include "shell/settings/TextFormat.hpp"
#include "shell/util/Util.hpp"

namespace tarvix::shell {

namespace {

// Built on first use, so static initialisation elsewhere cannot meet an unbuilt map.
// GetFamilyPosName fills it and ResetScriptState empties it.
std::map<uint8_t, std::string>& familyPosName() {
    static std::map<uint8_t, std::string> names;
    return names;
}

std::vector<core::Ref<Util::ClearMemoryAction>>& clearMemProcs() {
    static std::vector<core::Ref<Util::ClearMemoryAction>> actions;
    return actions;
}

// The bridge's one listener for the script function: kept with the function's delegate handle, so
// every addition for the same function adds an equal listener, which RemoveListener finds.
core::Ref<engine::EngineEvent<float>::Action> numberListener(bridge::LuaFunction& fun) {
    lua_State* L = fun.L();
    // Set up before the push, so the function value does not stay on the Lua stack after the
    // listener is made.
    bridge::LuaStackGuard restore(L);
    fun.push(L);
    core::Ref<engine::EngineEvent<float>::Action> listener;
    bridge::DelegateBridge::checkDelegate(L, lua_gettop(L), listener);
    return listener;
}

}  // namespace

void Util::AddLuaEvent(engine::EngineEvent<float>& evt, core::Ref<bridge::LuaFunction> fun) {
    if (!fun) throw core::Exception(core::ExceptionKind::Argument, "AddLuaEvent needs a script function");
    evt.AddListener(*numberListener(*fun));
}

void Util::RemoveLuaEvent(engine::EngineEvent<float>& evt, const core::Ref<bridge::LuaFunction>& fun) {
    if (!fun) return;
    const core::Ref<engine::EngineEvent<float>::Action> listener = numberListener(*fun);
    // Repeats until the count stops falling, because the same function may have been added more
    // than once. If 2 of 5 listeners match and each call takes one, the count goes 5, 4, 3, 3 and
    // the loop ends.
    for (int before = evt.ListenerCount(); before > 0; before = evt.ListenerCount()) {
        evt.RemoveListener(*listener);
        if (evt.ListenerCount() == before) break;
    }
}

core::Var Util::CallMethod(const std::string& module, const std::string& func,
                           std::span<const core::Var> args) {
    IScriptHost* host = IScriptHost::Find();
    if (!host) return nullptr;
    return host->CallFunction(module + "." + func, args);
}

// Runs the function in the Lua state under an error handler. The answer is null without a host,
// state or function, off the main thread, or when the script fails. With an empty module, func is
// looked up by itself, as GetFamilyPosName does.
core::Var Util::PCallMethod(const std::string& module, const std::string& func,
                            std::span<const core::Var> args) {
    if (!IScriptHost::Find()) return nullptr;
    const std::string name = module.empty() ? func : module + "." + func;
    bridge::MainState* state = bridge::TarvixSvr::luaState();
    if (!state) return nullptr;
    if (!state->isMainThread()) {
        if (!SystemDefine::usingSdk)
            engine::EngineLog::LogError(TextFormat::Format("PCallMethod module={0}, func={1} ",
                                                           {core::Var(module), core::Var(func)}));
        return nullptr;
    }
    core::Ref<bridge::LuaFunction> function = state->getFunction(name);
    if (!function) return nullptr;
    lua_State* L = state->L();
    bridge::LuaStackGuard restore(L);
    // The handler lies below the arguments so that its index stays fixed during the call: on an
    // empty stack it is 1, and two arguments take 2 and 3.
    lua_pushcfunction(L, &bridge::LuaDLL::LuaErrorHandler);
    const int handler = lua_gettop(L);
    for (const core::Var& arg : args) bridge::Marshal<core::Var>::push(L, arg);
    const bool called = function->pcall(static_cast<int>(args.size()), handler);
    function->Dispose();
    // With the handler gone, the results move down to start at its old index, so handler - 1 is
    // the stack height beneath them.
    lua_remove(L, handler);
    if (!called) return nullptr;
    // The return value is built before restore is destroyed, so the results are still on the stack
    // when they are read.
    return state->topObjects(handler - 1);
}

// Asks the script once for each position and serves later requests from the map, until
// ResetScriptState clears it.
std::string Util::GetFamilyPosName(uint8_t pos) {
    auto found = familyPosName().find(pos);
    if (found != familyPosName().end()) return found->second;
    const core::Var args[1] = {core::Var(static_cast<int32_t>(pos))};
    const core::Var result = PCallMethod("", "GetDefaultPosName", args);
    std::string text = result.IsNull() ? std::string() : core::Convert::ToText(result);
    familyPosName().emplace(pos, text);
    return text;
}

void Util::AddClearMemoryAction(core::Ref<ClearMemoryAction> act) {
    if (act) clearMemProcs().push_back(std::move(act));
}

// Takes out one entry at most: an action added twice stays registered once. Returning straight
// after the erase avoids using the invalidated iterator.
void Util::RemoveClearMemoryAction(core::Ref<ClearMemoryAction> act) {
    auto& actions = clearMemProcs();
    for (auto it = actions.begin(); it != actions.end(); ++it)
        if (*it == act) {
            actions.erase(it);
            return;
        }
}

void Util::ClearMemory() {
    if (IScriptHost* host = IScriptHost::Find()) {
        // Lua frees an object with a finalizer only in a cycle after the one that finalized it, so
        // a second collection can release what the first could not.
        host->LuaGC();
        host->LuaGC();
    }
    std::exception_ptr firstFailure;
    // Walks a copy, because an action may add or remove actions while it runs. Such changes take
    // effect at the next sweep. The newest action runs first.
    const std::vector<core::Ref<ClearMemoryAction>> actions = clearMemProcs();
    for (size_t i = actions.size(); i-- > 0;) {
        try {
            actions[i]->Invoke();
        } catch (...) {
            // Only the first failure is kept. It is thrown again after the remaining actions and
            // the asset unload have run, so one failing action does not stop the sweep.
            if (!firstFailure) firstFailure = std::current_exception();
        }
    }
    engine::Resources::UnloadUnusedAssets();
    if (firstFailure) std::rethrow_exception(firstFailure);
}

void Util::ResetScriptState() {
    familyPosName().clear();
    clearMemProcs().clear();
}

}  // namespace tarvix::shell
