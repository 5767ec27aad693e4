/*
 * Ties the engine log's dispatch of pending messages to a component's per-frame Update.
 */
#include "LogPump.hpp"

#include "platform/engine/EngineLog.hpp"

namespace tarvix::app {

TARVIX_DEFINE_TYPE(LogPump, "Tarvix.LogPump", engine::ScriptBehaviour)

void LogPump::Update() { engine::EngineLog::DispatchPending(); }

}  // namespace tarvix::app
