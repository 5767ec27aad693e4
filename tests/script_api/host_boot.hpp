// HostBoot: the script host's start for its tests, from the managers to the scripts' "Main", in
// place of the boot manager: the scripts start once both the main-thread loading and the script
// load on the task pool have finished, whichever finishes last.
#pragma once

#include <string>

#include "platform/core/Exception.hpp"
#include "platform/engine/EngineLog.hpp"
#include "platform/native/common/Easy.hpp"
#include "script_api/host/LuaManager.hpp"
#include "shell/facade/Facade.hpp"
#include "shell/facade/ShellStart.hpp"
#include "shell/settings/ManagerName.hpp"
#include "shell/tasks/TaskMgr.hpp"

namespace tarvix::script_api::testing {

// Main thread only.
class HostBoot {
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

inline constexpr int32_t kBootWorkers = 5;

inline void HostBoot::Setup() {
    shell::ShellStart::Run();
    shell::AppFacade& facade = shell::AppFacade::Instance();
    m_lua = facade.GetManager<LuaManager>(shell::ManagerName::Lua);
    if (!m_lua)
        throw core::Exception(core::ExceptionKind::InvalidOperation, "the start made no \"LuaManager\"");
    if (auto* tasks = facade.GetManager<shell::TaskMgr>(shell::ManagerName::Task)) tasks->Setup(kBootWorkers);
    native::Easy::SetCacheState(true);
}

inline void HostBoot::InitStart() {
    m_lua->SetLoadFinished([this](const std::string& failure) { OnThreadFinish(failure); });
    if (!m_lua->InitStart())
        return fail("the binding of the script classes failed: " + m_lua->Svr().failure());
    engine::EngineLog::Log("Boot: the script classes are bound; Main.lua loads on the task pool");
}

inline void HostBoot::MainLoadingFinished() {
    m_mainFinished = true;
    OnMainStart();
}

inline void HostBoot::OnThreadFinish(const std::string& failure) {
    m_threadFinished = true;
    if (!failure.empty()) return fail("the scripts did not load: " + failure);
    OnMainStart();
}

inline void HostBoot::OnMainStart() {
    if (m_state != State::Loading || m_abandoned || !m_threadFinished || !m_mainFinished) return;
    engine::EngineLog::DispatchPending();  // the load's lines before the scripts' own
    if (!m_lua->OnMainStart()) return fail("the scripts did not start (see the log)");
    m_state = State::Started;
    engine::EngineLog::Log("Boot: the scripts have started; frames and application events go to them");
}

inline void HostBoot::fail(std::string reason) {
    if (m_state == State::Failed) return;
    m_state = State::Failed;
    m_failure = std::move(reason);
    engine::EngineLog::LogError("Boot stopped: " + m_failure);
}

}  // namespace tarvix::script_api::testing
