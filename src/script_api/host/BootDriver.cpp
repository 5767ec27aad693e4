// BootDriver: the two completions and the start of the scripts.
#include "script_api/host/BootDriver.hpp"

#include "platform/core/Exception.hpp"
#include "platform/engine/EngineLog.hpp"
#include "platform/native/common/Easy.hpp"
#include "shell/facade/Facade.hpp"
#include "shell/facade/ShellStart.hpp"
#include "shell/settings/ManagerName.hpp"
#include "shell/tasks/TaskMgr.hpp"

namespace tarvix::script_api {

namespace {
// Takes the client from the creation of the managers to the start of the scripts, which waits for
// two completions that may come in either order. Setup must run first, as it finds the script host
// the later steps use. MainLoadingFinished and OnThreadFinish each raise a flag and then try
// OnMainStart, which passes only with both flags up. Failures end in fail, which also blocks a
// later start.
constexpr int32_t kBootWorkers = 5;
}

void BootDriver::Setup() {
    shell::ShellStart::Run();
    shell::AppFacade& facade = shell::AppFacade::Instance();
    m_lua = facade.GetManager<LuaManager>(shell::ManagerName::Lua);
    if (!m_lua)
        throw core::Exception(core::ExceptionKind::InvalidOperation, "the start made no \"LuaManager\"");
    if (auto* tasks = facade.GetManager<shell::TaskMgr>(shell::ManagerName::Task)) tasks->Setup(kBootWorkers);
    // Stays on for the loading phase; LuaManager::OnMainStart turns it off after a successful
    // start.
    native::Easy::SetCacheState(true);
}

void BootDriver::InitStart() {
    // Set before the binding begins, so the end of the load is reported here and not to the boot
    // manager.
    m_lua->SetLoadFinished([this](const std::string& failure) { OnThreadFinish(failure); });
    if (!m_lua->InitStart())
        return fail("the binding of the script classes failed: " + m_lua->Svr().failure());
    engine::EngineLog::Log("Boot: the script classes are bound; Main.lua loads on the task pool");
}

void BootDriver::MainLoadingFinished() {
    m_mainFinished = true;
    OnMainStart();
}

void BootDriver::OnThreadFinish(const std::string& failure) {
    // Raised for a failed load as well: the flag says that the load has ended, not that it worked.
    m_threadFinished = true;
    if (!failure.empty()) return fail("the scripts did not load: " + failure);
    OnMainStart();
}

void BootDriver::OnMainStart() {
    // If the main-thread loading ends first, its call returns here and the one from OnThreadFinish
    // goes through. The state test keeps the scripts from starting twice.
    if (m_state != State::Loading || m_abandoned || !m_threadFinished || !m_mainFinished) return;
    engine::EngineLog::DispatchPending();  // the load's lines before the scripts' own
    if (!m_lua->OnMainStart()) return fail("the scripts did not start (see the log)");
    m_state = State::Started;
    engine::EngineLog::Log("Boot: the scripts have started; frames and application events go to them");
}

void BootDriver::fail(std::string reason) {
    // The first reason is kept, as later failures may only follow from it.
    if (m_state == State::Failed) return;
    m_state = State::Failed;
    m_failure = std::move(reason);
    engine::EngineLog::LogError("Boot stopped: " + m_failure);
}

}  // namespace tarvix::script_api
