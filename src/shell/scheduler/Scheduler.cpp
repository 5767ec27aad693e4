// Scheduler: the queues and the frame step.
#include "shell/scheduler/Scheduler.hpp"

#include <mutex>
#include <vector>

#include "platform/engine/EngineLog.hpp"
#include "platform/engine/GameObject.hpp"
#include "platform/engine/Time.hpp"

namespace tarvix::shell {

// Collects callbacks from several sources in static queues and runs them in one batch per Update.
// PostTask takes a lock because other threads may call it; the remaining queues have none and
// belong to the main thread. Callbacks run after the lock is released, so they may post or delay
// further work, which waits for a later step. The queues are cleared when a component awakes and
// when it is destroyed.
TARVIX_DEFINE_TYPE(Scheduler, "Scheduler", engine::ScriptBehaviour)

namespace {

struct TimedTask {
    double time;  // real time since start-up when due, seconds
    Scheduler::Task action;
};

struct Queues {
    core::WeakRef<Scheduler> instance;       // the component, once made
    std::mutex postLock;                     // guards postTasks
    std::vector<Scheduler::Task> postTasks;  // posted from any thread
    std::vector<Scheduler::Task> nextFrameTask;
    std::vector<TimedTask> nextFrameTimeTask;
    std::vector<Scheduler::Task> postTasksExecuting;  // the batch of the current step
    core::Ref<Scheduler::FrameAction> action;         // the per-frame event

    void clear() {
        {
            // Other threads may be posting while the component goes away, so this one queue is
            // cleared under its lock.
            std::lock_guard lock(postLock);
            postTasks.clear();
        }
        nextFrameTask.clear();
        nextFrameTimeTask.clear();
        postTasksExecuting.clear();
        action = nullptr;
    }
};

Queues& queues() {
    static Queues state;
    return state;
}

// An exception stops here, so one failing callback cannot keep the rest of the batch from running.
void runGuarded(const Scheduler::Task& task) {
    try {
        task();
    } catch (const std::exception& failure) {
        engine::EngineLog::LogError(std::string("Scheduler: a callback failed: ") + failure.what());
    } catch (...) {
        engine::EngineLog::LogError("Scheduler: a callback failed");
    }
}

}  // namespace

Scheduler& Scheduler::GetInstance() {
    InitScheduler();
    return *queues().instance.Lock();
}

void Scheduler::InitScheduler() {
    core::Ref<Scheduler> existing = queues().instance.Lock();
    // A component the engine has destroyed may still be referenced, so the weak reference alone
    // does not prove it usable.
    if (engine::EngineObject::IsAlive(existing.get())) return;
    auto object = core::MakeRef<engine::GameObject>("Scheduler");
    engine::EngineObject::DontDestroyOnLoad(object.get());
    queues().instance = core::WeakRef<Scheduler>(object->AddComponent<Scheduler>());
}

core::Ref<engine::Coroutine> Scheduler::RunCoroutine(core::Ref<core::IEnumerator> routine) {
    return GetInstance().StartCoroutine(std::move(routine));
}

void Scheduler::PostTask(Task task) {
    std::lock_guard lock(queues().postLock);
    queues().postTasks.push_back(std::move(task));
}

void Scheduler::Delay(Task task) { queues().nextFrameTask.push_back(std::move(task)); }

void Scheduler::Delay(Task task, float time) {
    // With the clock at 12.0, a delay of 0.5 is due at 12.5: a step at 12.4 keeps it and one at
    // 12.6 runs it. Zero or less is due at the next check.
    queues().nextFrameTimeTask.push_back({engine::Time::RealtimeExact() + time, std::move(task)});
}

void Scheduler::AddFrameEvent(core::Ref<FrameAction> action) {
    if (!action) return;
    Queues& state = queues();
    // A new delegate is built instead of changing the current one, so a handler may add or remove
    // events while Update is invoking the old one.
    auto combined = core::MakeRef<FrameAction>();
    if (state.action) combined->Combine(*state.action);
    combined->Combine(*action);
    state.action = std::move(combined);
}

void Scheduler::RemoveFrameEvent(core::Ref<FrameAction> action) {
    Queues& state = queues();
    if (!action || !state.action) return;
    auto remaining = core::MakeRef<FrameAction>();
    remaining->Combine(*state.action);
    remaining->Remove(*action);
    // An empty delegate is stored as null, which lets Update skip the event.
    state.action = remaining->Count() ? remaining : nullptr;
}

void Scheduler::Update() {
    Queues& state = queues();
    // The local reference keeps the delegate alive if a handler replaces or clears the event
    // during the call.
    if (core::Ref<FrameAction> action = state.action) runGuarded([&] { action->Invoke(); });
    {
        std::lock_guard lock(state.postLock);
        for (Task& task : state.postTasks) state.postTasksExecuting.push_back(std::move(task));
        state.postTasks.clear();
    }
    for (Task& task : state.nextFrameTask) state.postTasksExecuting.push_back(std::move(task));
    state.nextFrameTask.clear();
    if (!state.nextFrameTimeTask.empty()) {
        const double now = engine::Time::RealtimeExact();
        std::vector<TimedTask> waiting;
        for (TimedTask& timed : state.nextFrameTimeTask) {
            // Due callbacks run in the order they were queued, not by due time.
            if (timed.time <= now)
                state.postTasksExecuting.push_back(std::move(timed.action));
            else
                waiting.push_back(std::move(timed));
        }
        state.nextFrameTimeTask.swap(waiting);
    }
    // The batch moves to a local vector because a callback may destroy the scheduler, whose clear
    // would otherwise empty the list being walked.
    std::vector<Task> batch;
    batch.swap(state.postTasksExecuting);
    for (const Task& task : batch) runGuarded(task);
}

void Scheduler::Awake() { queues().clear(); }

void Scheduler::OnDestroy() { queues().clear(); }

}  // namespace tarvix::shell
