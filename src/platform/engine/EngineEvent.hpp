// EngineEvent: an event whose listeners are added, removed by identity and called in order.
#pragma once

#include <functional>
#include <string_view>

#include "platform/core/Delegate.hpp"
#include "platform/core/Object.hpp"
#include "platform/core/Type.hpp"

namespace tarvix::engine {

// The type every engine event shares, so that scripts can hold any event as an object.
class EngineEventBase : public core::Object {
    TARVIX_OBJECT(EngineEventBase)

protected:
    EngineEventBase() = default;
    // Logs a failure that escaped a listener.
    static void ReportListenerFailure(std::string_view message);
};

// EngineEvent<> takes no argument, EngineEvent<T> one. Listeners are delegates and keep the
// delegate's identity rules: adding the same listener twice makes it run twice, and RemoveListener
// takes out the last addition with the same identities (for a script function: the same function),
// never one that merely does the same. Main thread only.
template <class... Args>
class EngineEvent : public EngineEventBase {
public:
    using Action = core::Delegate<void(Args...)>;

    void AddListener(const Action& listener) { m_listeners->Combine(listener); }
    // Wraps the callable into a new listener and adds it; keep the result to remove it again.
    core::Ref<Action> AddListener(std::function<void(Args...)> callback) {
        core::Ref<Action> listener = Action::FromFunction(std::move(callback));
        AddListener(*listener);
        return listener;
    }
    // Nothing happens when the listener was never added.
    void RemoveListener(const Action& listener) { m_listeners->Remove(listener); }
    void RemoveAllListeners() { m_listeners = core::MakeRef<Action>(); }
    int ListenerCount() const { return m_listeners->Count(); }

    // Calls the listeners in order of addition; listeners added or removed meanwhile count from the
    // next Invoke. A listener that fails is logged, and the listeners after it do not run this time.
    void Invoke(Args... args) const {
        core::Ref<Action> listeners = m_listeners;
        try {
            listeners->Invoke(args...);
        } catch (const std::exception& failure) {
            ReportListenerFailure(failure.what());
        } catch (...) {
            ReportListenerFailure("unknown failure");
        }
    }

private:
    core::Ref<Action> m_listeners = core::MakeRef<Action>();  // every addition, in order
};

}  // namespace tarvix::engine
