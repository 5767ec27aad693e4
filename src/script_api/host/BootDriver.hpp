// BootDriver: the client's start, from the managers to the scripts' "Main", standing in for the
// boot sequence's hand-over: the scripts start once both the main-thread loading and the script
// load on the task pool have finished, whichever finishes last.
#pragma once

#include <string>

#include "script_api/host/LuaManager.hpp"

namespace tarvix::script_api {

// Main thread only.
class BootDriver {
public:
    enum class State {
        Loading,  // waiting for the main-thread loading, the script load, or both
        Started,  // the scripts' "Main" has run and the optional functions are bound
        Failed,   // the binding, the script load or the start failed (failure() says why)
    };

    // Runs the shell's start (the managers on "GameManager"), starts the task pool with five
    // workers and turns the package-read cache on. Fails with an invalid operation when no
    // "LuaManager" was made.
    void Setup();
    // Starts the binding; the load follows on the task pool.
    void InitStart();
    // The main-thread loading has finished.
    void MainLoadingFinished();
    // The run is ending: a load that finishes from now on (while the pool stops) starts nothing.
    void Abandon() { m_abandoned = true; }

    State state() const { return m_state; }
    // The script load has ended (its OnFinish ran).
    bool scriptLoadFinished() const { return m_threadFinished; }
    // The script load has run on its worker (its hand-over may still be due).
    bool scriptLoadRan() const { return m_lua && m_lua->LoadRanOnWorker(); }
    const std::string& failure() const { return m_failure; }

private:
    void OnThreadFinish(const std::string& failure);
    void OnMainStart();
    void fail(std::string reason);

    LuaManager* m_lua = nullptr;  // the script host made by Setup
    bool m_threadFinished = false;
    bool m_mainFinished = false;
    bool m_abandoned = false;  // the run is ending
    State m_state = State::Loading;
    std::string m_failure;
};

}  // namespace tarvix::script_api
