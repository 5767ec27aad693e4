/*
 * Stops an engine member called off the main thread by throwing a core::Exception;
 * checkEngineThread comes here only for types whose engineThreadOnly flag is set.
 */
#include "bridge/binding/detail/EngineThread.hpp"

#include <string>

#include "platform/core/Exception.hpp"
#include "platform/engine/EngineLog.hpp"

namespace tarvix::bridge::detail {

void requireEngineThread(const core::Type& type, std::string_view member) {
    if (engine::EngineLog::IsMainThread()) return;
    throw core::Exception(
        core::ExceptionKind::InvalidOperation,
        type.FullName() + "." + std::string(member) + " is an engine call and runs on the main thread only");
}

}  // namespace tarvix::bridge::detail
