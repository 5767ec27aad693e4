#include "platform/engine/EngineLog.hpp"

#include <atomic>
#include <deque>
#include <initializer_list>
#include <memory>
#include <mutex>
#include <utility>
#include <vector>

#include "platform/engine/detail/EngineType.hpp"

namespace tarvix::engine {

TARVIX_DEFINE_ENGINE_ENUM(LogType, "Engine.LogType", {"Error", 0}, {"Assert", 1}, {"Warning", 2}, {"Log", 3},
                          {"Exception", 4})

namespace {

using HandlerPtr = std::shared_ptr<const EngineLog::Handler>;

enum class Delivery {
    MainThread,      // on the main thread; other threads' messages are queued for it
    MainThreadOnly,  // on the main thread, for messages logged there only
    Threaded,        // at once, on the logging thread
};

struct Subscriber {
    EngineLog::SubscriptionId id;  // given back by Subscribe
    HandlerPtr handler;            // shared so that a delivery can run it outside the lock
    Delivery delivery;             // where and which messages it gets
};

struct LogState {
    std::mutex lock;                      // guards subscribers, pending and nextId
    std::vector<Subscriber> subscribers;  // in subscription order
    std::deque<LogMessage> pending;       // logged off the main thread, not yet delivered
    EngineLog::SubscriptionId nextId = 1;
    std::recursive_mutex threadedDelivery;  // one message at a time to threaded subscribers
    std::atomic<int> filterSeverity{0};     // least severity that passes
    std::atomic<std::thread::id> mainThread{std::this_thread::get_id()};
};

// Immortal: other statics may log while the process tears down.
LogState& State() {
    static auto* state = new LogState();
    return *state;
}

// Binds the main thread while the process initialises its statics.
[[maybe_unused]] const bool g_mainThreadBound = (State(), true);

int Severity(LogType type) {
    switch (type) {
        case LogType::Log:
            return 0;
        case LogType::Warning:
            return 1;
        case LogType::Error:
            return 2;
        case LogType::Assert:
            return 3;
        case LogType::Exception:
            return 4;
    }
    return 0;
}

std::vector<HandlerPtr> Handlers(std::initializer_list<Delivery> deliveries) {
    LogState& state = State();
    std::lock_guard guard(state.lock);
    std::vector<HandlerPtr> handlers;
    for (const Subscriber& subscriber : state.subscribers) {
        for (Delivery delivery : deliveries) {
            if (subscriber.delivery == delivery) handlers.push_back(subscriber.handler);
        }
    }
    return handlers;
}

bool HasQueuedSubscriber() {
    LogState& state = State();
    std::lock_guard guard(state.lock);
    for (const Subscriber& subscriber : state.subscribers) {
        if (subscriber.delivery == Delivery::MainThread) return true;
    }
    return false;
}

EngineEvent<std::string, std::string, LogType>& MessageEvent() {
    static auto* event = new EngineEvent<std::string, std::string, LogType>();  // immortal, like the log
    return *event;
}

void Deliver(const std::vector<HandlerPtr>& handlers, const LogMessage& message) {
    for (const HandlerPtr& handler : handlers) {
        // A failing subscriber cannot be reported through the log it failed in; the others still run.
        try {
            (*handler)(message);
        } catch (...) {
        }
    }
}

EngineLog::SubscriptionId Add(EngineLog::Handler handler, Delivery delivery) {
    LogState& state = State();
    std::lock_guard guard(state.lock);
    EngineLog::SubscriptionId id = state.nextId++;
    state.subscribers.push_back(
        {id, std::make_shared<const EngineLog::Handler>(std::move(handler)), delivery});
    return id;
}

// A listener that logs (or fails, which logs) does not raise the event again from inside it.
void RaiseMessageEvent(const LogMessage& message) {
    static bool raising = false;  // main thread only
    if (raising) return;
    raising = true;
    MessageEvent().Invoke(message.text, message.stackTrace, message.type);
    raising = false;
}

}  // namespace

void EngineLog::Write(LogType type, std::string text, std::string stackTrace) {
    if (!IsLogged(type)) return;
    LogMessage message{type, std::move(text), std::move(stackTrace)};
    LogState& state = State();
    {
        std::lock_guard delivery(state.threadedDelivery);
        Deliver(Handlers({Delivery::Threaded}), message);
    }
    if (IsMainThread()) {
        Deliver(Handlers({Delivery::MainThread, Delivery::MainThreadOnly}), message);
        RaiseMessageEvent(message);
    } else if (HasQueuedSubscriber()) {
        std::lock_guard guard(state.lock);
        state.pending.push_back(std::move(message));
    }
}

LogType EngineLog::Filter() {
    switch (State().filterSeverity.load()) {
        case 1:
            return LogType::Warning;
        case 2:
            return LogType::Error;
        case 3:
            return LogType::Assert;
        case 4:
            return LogType::Exception;
        default:
            return LogType::Log;
    }
}

void EngineLog::SetFilter(LogType type) { State().filterSeverity = Severity(type); }

bool EngineLog::IsLogged(LogType type) { return Severity(type) >= State().filterSeverity.load(); }

EngineLog::SubscriptionId EngineLog::Subscribe(Handler handler) {
    return Add(std::move(handler), Delivery::MainThread);
}

EngineLog::SubscriptionId EngineLog::SubscribeMainThreadOnly(Handler handler) {
    return Add(std::move(handler), Delivery::MainThreadOnly);
}

EngineLog::SubscriptionId EngineLog::SubscribeThreaded(Handler handler) {
    return Add(std::move(handler), Delivery::Threaded);
}

EngineEvent<std::string, std::string, LogType>& EngineLog::MessageReceived() { return MessageEvent(); }

void EngineLog::Unsubscribe(SubscriptionId id) {
    LogState& state = State();
    std::lock_guard guard(state.lock);
    std::erase_if(state.subscribers, [id](const Subscriber& subscriber) { return subscriber.id == id; });
}

void EngineLog::DispatchPending() {
    if (!IsMainThread()) return;
    LogState& state = State();
    std::deque<LogMessage> messages;
    {
        std::lock_guard guard(state.lock);
        messages.swap(state.pending);
    }
    if (messages.empty()) return;
    std::vector<HandlerPtr> handlers = Handlers({Delivery::MainThread});
    for (const LogMessage& message : messages) Deliver(handlers, message);
}

void EngineLog::SetMainThread(std::thread::id thread) { State().mainThread = thread; }

bool EngineLog::IsMainThread() { return State().mainThread.load() == std::this_thread::get_id(); }

std::string EngineLog::Format(const LogMessage& message) {
    std::string line = TypeName(message.type) + ": " + message.text;
    if (!message.stackTrace.empty()) line += "\n" + message.stackTrace;
    return line;
}

std::string EngineLog::TypeName(LogType type) {
    const std::string* name = core::TypeOf<LogType>().EnumName(static_cast<int64_t>(type));
    return name ? *name : std::to_string(static_cast<int32_t>(type));
}

void EngineLog::Reset() {
    LogState& state = State();
    std::lock_guard guard(state.lock);
    state.subscribers.clear();
    state.pending.clear();
    state.filterSeverity = 0;
    MessageEvent().RemoveAllListeners();
}

}  // namespace tarvix::engine
