// TarvixSvr: brings the process's main script state into service: binding, libraries, main file.
#pragma once

#include <cstdint>
#include <functional>
#include <lua.hpp>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "bridge/server/BindRoutine.hpp"
#include "bridge/state/LuaDLL.hpp"
#include "bridge/state/MainState.hpp"
#include "platform/core/Var.hpp"

namespace tarvix::bridge {

// Tested as bits.
enum LuaSvrFlag : int32_t { LSF_BASIC = 0, LSF_EXTLIB = 1, LSF_3RDDLL = 2 };

// How a start went, for callers that tell the failures apart.
enum class StartStatus {
    Done,           // the file ran, and its global "main" when it has one
    Missing,        // no file of that name
    CompileFailed,  // the file does not compile
    ChunkFailed,    // the file failed while running
    MainFailed,     // its global "main" failed
};

// Main thread only. One server at a time owns the process-wide main state.
class TarvixSvr {
public:
    using ProgressCallback = BindRoutine::Progress;
    using CompleteCallback = std::function<void()>;

    // Makes the main state "main" (on this thread, its owner) and installs the bridge's own
    // libraries into the states' seams. `profiler` has no effect.
    explicit TarvixSvr(bool profiler = false);
    // Lets go of the main state it made.
    ~TarvixSvr();
    TarvixSvr(const TarvixSvr&) = delete;
    TarvixSvr& operator=(const TarvixSvr&) = delete;

    // The process-wide main state; null while no server holds one.
    static MainState* luaState();

    // Installs the base object table, then runs every binder list as a frame-stepped routine on the
    // state's proxy component; at its end opens the bridge libraries, the value-type script and,
    // with LSF_EXTLIB, the extension modules, then runs `complete` and the stack check. Without a
    // progress callback it has all happened when init returns. False once the binding or the opening
    // has failed (the failure is logged; see failure()); then nothing after the failing step runs.
    bool init(ProgressCallback progress, CompleteCallback complete, int32_t flag);
    // Whether the routine started by init has ended, and what failed (empty when nothing did).
    bool initFinished() const;
    const std::string& failure() const;

    // Runs the file (through the state's loader) as the main file, then its global "main" with no
    // arguments: the result of "main" (null, one value or an array); null when there is none, when
    // `main` is null, or after a failure, which the state's error handler or the log reported.
    core::Var start(const std::optional<std::string>& main, StartStatus* status = nullptr);

    // Library opening once the binder lists have run: the bridge libraries, the value-type script,
    // and with LSF_EXTLIB the extension modules.
    static void doinit(MainState& state, int32_t flag);
    // The registration functions of every binder list, lists by order.
    static std::vector<RegisterFunction> collectBindInfo();

    // An extension module: stored under its name in package.preload when LSF_EXTLIB opens them.
    static void addExtensionModule(std::string name, LuaCSFunction loader);

private:
    static void openExtLib(lua_State* L);

    core::Ref<MainState> m_state;      // the main state this server made
    core::Ref<BindRoutine> m_binding;  // the binding started by init, once started
};

}  // namespace tarvix::bridge
