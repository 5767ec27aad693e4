// CallbackGuard: runs engine callbacks so that a failing one is reported and the frame goes on.
#pragma once

#include <exception>
#include <string_view>

namespace tarvix::engine {
class EngineObject;
}

namespace tarvix::engine::detail {

// Reports a failure that escaped a callback of `where` (null for none) to the engine log.
void ReportCallbackFailure(const EngineObject* where, std::string_view callback, std::string_view message);

template <class F>
void GuardedCall(const EngineObject* where, std::string_view callback, F&& call) noexcept {
    try {
        call();
    } catch (const std::exception& failure) {
        ReportCallbackFailure(where, callback, failure.what());
    } catch (...) {
        ReportCallbackFailure(where, callback, "unknown failure");
    }
}

}  // namespace tarvix::engine::detail
