// SdkEvent: a multicast notification of the SDK and device adapters.
#pragma once

#include <exception>
#include <functional>
#include <string>
#include <vector>

#include "platform/engine/EngineLog.hpp"

namespace tarvix::shell {

// Handlers run in the order added; one that fails is logged as an error and the next still runs.
// Main thread only.
template <class... Args>
class SdkEvent {
public:
    using Handler = std::function<void(Args...)>;

    void Add(Handler handler) {
        if (handler) m_handlers.push_back(std::move(handler));
    }
    // Leaves `handler` as the only one.
    void Replace(Handler handler) {
        m_handlers.clear();
        Add(std::move(handler));
    }
    void Clear() { m_handlers.clear(); }
    bool HasHandlers() const { return !m_handlers.empty(); }
    size_t Count() const { return m_handlers.size(); }

    void Raise(Args... args) const {
        std::vector<Handler> handlers = m_handlers;  // handlers added meanwhile count from the next raise
        for (const Handler& handler : handlers) {
            try {
                handler(args...);
            } catch (const std::exception& failure) {
                engine::EngineLog::LogError(std::string("SDK event handler failed: ") + failure.what());
            }
        }
    }

private:
    std::vector<Handler> m_handlers;  // in the order added
};

}  // namespace tarvix::shell
