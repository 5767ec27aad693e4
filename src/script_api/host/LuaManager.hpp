// LuaManager: the script host. Owns the bridge server with the main script state, loads "Main.lua"
// on a worker of the boot task pool, starts the scripts and forwards frame and application events
// to the script functions they define.
#pragma once

#include <array>
#include <atomic>
#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <span>
#include <string>

#include "bridge/handles/LuaFunction.hpp"
#include "bridge/handles/LuaTable.hpp"
#include "bridge/server/TarvixSvr.hpp"
#include "platform/core/Var.hpp"
#include "platform/engine/bundles/AssetBundle.hpp"
#include "script_api/host/ScriptLoader.hpp"
#include "shell/facade/Manager.hpp"
#include "shell/facade/ScriptHost.hpp"

namespace tarvix::script_api {

// Main thread only, except the load task's OnStart, which owns the main state on its worker.
class LuaManager final : public shell::Manager, public shell::IScriptHost {
    TARVIX_OBJECT(LuaManager)

public:
    // Makes the remote-call codec over the main state; what it returns is kept as long as the host.
    using CodecFactory = std::function<std::shared_ptr<void>(lua_State* L)>;
    // Told on the main thread when the script load has ended; `failure` is empty when "Main.lua"
    // loaded, else the reason. Without a handler the boot manager is told (GameManager::ScriptLoadFinished).
    using LoadFinished = std::function<void(const std::string& failure)>;

    LuaManager();
    ~LuaManager() override;

    // The codec slot, filled by the connection layer at start-up; empty, the codec's script
    // functions fail with a clear error.
    static void SetCodecFactory(CodecFactory factory);
    static bool HasCodecFactory();

    // Starts the binding of every binder list; at its end StartMain queues the load. False (logged
    // by the bridge) when the binding failed, and false when the host's server was closed: then no
    // load follows.
    bool InitStart() override;
    void StartMain();
    // Stops the task pool, calls the script global "Main" once and binds the optional functions.
    // False (logged) when "Main" is missing or a lookup fails; then nothing is bound.
    bool OnMainStart() override;
    void SetLoadFinished(LoadFinished handler);

    bool IsLuaLoadComplete() const { return luaLoadComplete; }
    void SetLuaLoadComplete() { luaLoadComplete = true; }

    // shell::IScriptHost
    core::Var CallFunction(const std::string& funcName, std::span<const core::Var> args) override;
    bool LuaLoadComplete() const override { return luaLoadComplete; }
    void LuaGC() override;

    // CallFunction with the elements 1 to n of the scripts' argument array (nil: no arguments).
    core::Var CallFunctionWith(const std::string& funcName, const core::Ref<bridge::LuaTable>& args);
    void AddSearchPath(const std::string& path) { loader.AddSearchPath(path); }
    std::optional<std::string> FindFile(const std::string& fileName) const {
        return loader.FindFile(fileName);
    }
    // Hands the protocol description to the script function parser.register_text.
    void LoadPBCProto(const std::string& name);

    // The script bundle map: bundles the scripts hand over, kept until Close unloads them (with
    // every object loaded from them). AddBundle keys by the part of the name after its last "/".
    void AddBundle(const std::string& name, core::Ref<engine::AssetBundle> bundle);
    void AddSearchBundle(const std::string& name, core::Ref<engine::AssetBundle> bundle);
    void SetProtoBundle(core::Ref<engine::AssetBundle> bundle) { protoBundle = std::move(bundle); }
    void Close() override;

    bridge::TarvixSvr& Svr() const { return *svr; }
    // Lets go of the bridge server, which closes the main state: for the end of the process, as
    // neither the host nor its destruction closes it (the state's objects keep the host alive).
    void CloseServer();
    bool FromZip() const { return loader.fromZip; }
    // The load task's OnStart has returned (any thread); its OnFinish follows at the pool's next hand-over.
    bool LoadRanOnWorker() const { return loadRan.load(); }
    // The script load's failure, empty when it loaded (main thread, after the load finished).
    const std::string& LoadFailure() const { return loadFailure; }

    void Awake() override;
    void Update() override;
    void LateUpdate() override;
    void OnApplicationQuit() override;
    void OnApplicationPause(bool paused) override;
    void OnApplicationFocus(bool focused) override;
    void OnDestroy() override;

private:
    class LoadLuaTask;

    void loadOnWorker();
    void finishLoad();
    core::Ref<bridge::LuaFunction> bindOptional(const char* name);
    // A protected call with the unscaled time and frame time, results dropped; failures go to the
    // state's error handler. Made for the per-frame calls: nothing is boxed or allocated.
    void callWithFrameTimes(bridge::LuaFunction& function);

    std::unique_ptr<bridge::TarvixSvr> svr;      // the bridge server, made at creation
    std::shared_ptr<void> codec;                 // the remote-call codec, when the slot is filled
    ScriptLoader loader;                         // fromZip and searchPaths
    core::Ref<engine::AssetBundle> protoBundle;  // kept, not read by the host
    std::map<std::string, core::Ref<engine::AssetBundle>> zipMap;  // the script bundle map
    LoadFinished loadFinished;                                     // the boot's hand-over, when set
    std::string loadFailure;  // why the script load failed; empty when it did not

    core::Ref<bridge::LuaFunction> updateFunc;              // script global "Update"
    core::Ref<bridge::LuaFunction> lateUpdateFunc;          // "LateUpdate"
    core::Ref<bridge::LuaFunction> onApplicationQuitFunc;   // "OnApplicationQuit"
    core::Ref<bridge::LuaFunction> onDestroyFunc;           // "OnDestroy"
    core::Ref<bridge::LuaFunction> onApplicationPauseFunc;  // "OnApplicationPause"
    core::Ref<bridge::LuaFunction> onApplicationFocusFunc;  // "OnApplicationFocus"
    bool luaLoadComplete = false;      // set by the scripts once their own loading is done
    bool startLoad = false;            // the binding has completed; the next frame queues the load
    std::atomic<bool> loadRan{false};  // set by the worker when OnStart returns
};

}  // namespace tarvix::script_api
