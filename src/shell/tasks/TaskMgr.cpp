// TaskMgr: the worker loop, the hand-over and the stop of the pool.
#include "shell/tasks/TaskMgr.hpp"

#include <atomic>
#include <condition_variable>
#include <deque>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

#include "platform/core/Exception.hpp"
#include "platform/engine/EngineLog.hpp"
#include "shell/tasks/CountingSemaphore.hpp"

namespace tarvix::shell {

// Runs tasks on worker threads and completes them on the main thread. AddTask queues a task and
// releases a permit; a worker woken by it runs OnStart and moves the task to the done list, from
// which Update calls OnFinish. Tasks added before Setup wait in the queue. ReleasePool lets
// workers drain the queue, waits a limited time for each and hands over what is done. The state
// sits in a shared Pool, so a worker left behind can still use it after the manager is gone.
TARVIX_DEFINE_TYPE(TaskBase, "TaskBase", core::Object)
TARVIX_DEFINE_TYPE(TaskMgr, "TaskMgr", Manager)

namespace {

// Bounds the workers as well as the unclaimed permits, so AddTask throws once 255 permits are
// waiting.
constexpr int32_t kMaxPermits = 255;

// One worker's end, observed by Release's bounded join.
struct WorkerState {
    std::mutex lock;                      // guards ended
    std::condition_variable endedSignal;  // signalled when the loop returns
    bool ended = false;                   // the loop has returned
    std::atomic<bool> abandoned{false};   // Release stopped waiting: take no more tasks
};

struct Worker {
    std::thread thread;
    std::shared_ptr<WorkerState> state;
};

std::string failureText(std::exception_ptr failure) {
    try {
        std::rethrow_exception(failure);
    } catch (const std::exception& error) {
        return error.what();
    } catch (...) {
        return "an unknown failure";
    }
}

}  // namespace

// Where both locks are needed, waitLock is taken before doneLock; keep that order to avoid a
// deadlock.
struct TaskMgr::Pool {
    mutable std::mutex waitLock;            // guards wait
    std::deque<core::Ref<TaskBase>> wait;   // queued tasks, oldest first
    mutable std::mutex doneLock;            // guards done
    std::vector<core::Ref<TaskBase>> done;  // finished tasks, in completion order
    CountingSemaphore jobSemaphore{0, kMaxPermits};
    std::vector<Worker> workers;           // in creation order (main thread)
    int32_t workerCount = 0;               // set by Setup
    std::atomic<bool> isQuit{false};       // set once by Release
    bool isClearDoneIng = false;           // the hand-over is running (main thread)
    std::atomic<int32_t> workingCount{0};  // taken tasks whose OnStart has not returned
    std::chrono::milliseconds joinLimit{10000};

    core::Ref<TaskBase> take(const WorkerState& me) {
        std::lock_guard lock(waitLock);
        if (me.abandoned.load() || wait.empty()) return nullptr;
        core::Ref<TaskBase> task = std::move(wait.front());
        wait.pop_front();
        // Raised while waitLock is still held, so AllTaskFinish cannot see a moment when the task
        // is neither queued nor counted as working.
        workingCount.fetch_add(1);
        return task;
    }

    static void run(const std::shared_ptr<Pool>& pool, const std::shared_ptr<WorkerState>& me) {
        while (!me->abandoned.load()) {
            pool->jobSemaphore.Wait();
            core::Ref<TaskBase> task = pool->take(*me);
            if (!task) {
                // The queue is tried before the quit flag, so tasks already queued at release
                // still run; a worker leaves only when it gets no task.
                if (pool->isQuit.load() || me->abandoned.load()) break;
                continue;
            }
            // An exception leaving a thread function would terminate the process. A task that
            // fails here is still put on the done list, and its OnFinish still runs.
            try {
                task->OnStart();
            } catch (...) {
                engine::EngineLog::LogError("TaskMgr: a task failed in OnStart: " +
                                            failureText(std::current_exception()));
            }
            std::lock_guard lock(pool->doneLock);
            pool->done.push_back(std::move(task));
            // Lowered under the same lock as the push, so AllTaskFinish sees the task as working
            // or as done, without a gap.
            pool->workingCount.fetch_sub(1);
        }
        std::lock_guard lock(me->lock);
        me->ended = true;
        me->endedSignal.notify_all();
    }
};

TaskMgr::TaskMgr() : m_pool(std::make_shared<Pool>()) {}

TaskMgr::~TaskMgr() { ReleasePool(); }

void TaskMgr::Setup(int32_t workerCount) {
    if (!m_pool->workers.empty() || m_pool->isQuit.load())
        throw core::Exception(core::ExceptionKind::InvalidOperation, "TaskMgr.Setup runs once");
    if (workerCount < 1 || workerCount > kMaxPermits)
        throw core::Exception(core::ExceptionKind::ArgumentOutOfRange,
                              "TaskMgr.Setup takes 1 to 255 workers, not " + std::to_string(workerCount));
    m_pool->workerCount = workerCount;
    for (int32_t i = 0; i < workerCount; ++i) {
        auto state = std::make_shared<WorkerState>();
        // The thread keeps its own shared pointers to the pool and its state, which is what makes
        // detaching it possible later.
        m_pool->workers.push_back({std::thread(&Pool::run, m_pool, state), state});
    }
}

void TaskMgr::AddTask(core::Ref<TaskBase> task) {
    if (!task) throw core::Exception(core::ExceptionKind::Argument, "TaskMgr.AddTask needs a task");
    // After release has begun, a new task is dropped without an error.
    if (m_pool->isQuit.load()) return;
    // Held across the semaphore's Release: no worker can take the task meanwhile, and if Release
    // throws, pop_back removes this very task.
    std::lock_guard lock(m_pool->waitLock);
    m_pool->wait.push_back(std::move(task));
    try {
        m_pool->jobSemaphore.Release();
    } catch (...) {
        m_pool->wait.pop_back();
        throw;
    }
}

bool TaskMgr::AllTaskFinish() const {
    std::lock_guard waitLock(m_pool->waitLock);
    std::lock_guard doneLock(m_pool->doneLock);
    return m_pool->workingCount.load() == 0 && m_pool->wait.empty() && m_pool->done.empty();
}

void TaskMgr::handOver() {
    Pool& pool = *m_pool;
    while (true) {
        std::vector<core::Ref<TaskBase>> batch;
        {
            std::lock_guard lock(pool.doneLock);
            // Swapping the list out lets OnFinish run without the lock, so workers can go on
            // adding results. The outer loop repeats until nothing has arrived in the meantime.
            batch.swap(pool.done);
        }
        if (batch.empty()) return;
        // Keeps an OnFinish that calls Update from starting a nested hand-over.
        pool.isClearDoneIng = true;
        for (const core::Ref<TaskBase>& task : batch) {
            try {
                task->OnFinish();
            } catch (...) {
                engine::EngineLog::LogError("TaskMgr: a task failed in OnFinish: " +
                                            failureText(std::current_exception()));
            }
        }
        pool.isClearDoneIng = false;
    }
}

void TaskMgr::Update() {
    if (!m_pool->isClearDoneIng) handOver();
}

void TaskMgr::ReleasePool() {
    Pool& pool = *m_pool;
    // Both OnDestroy and the destructor come here; the exchange lets only the first call do the
    // work.
    if (pool.isQuit.exchange(true)) return;
    // Past the maximum the workers already have permits enough to wake.
    for (int32_t i = 0; i < pool.workerCount; ++i) {
        try {
            pool.jobSemaphore.Release();
        } catch (const core::Exception&) {
            break;
        }
    }
    for (size_t i = 0; i < pool.workers.size(); ++i) {
        Worker& worker = pool.workers[i];
        std::unique_lock lock(worker.state->lock);
        // The limit applies to each worker in turn: two stuck workers at 10000 ms can hold the
        // main thread for 20 seconds.
        const bool ended =
            worker.state->endedSignal.wait_for(lock, pool.joinLimit, [&] { return worker.state->ended; });
        lock.unlock();
        if (ended) {
            worker.thread.join();
        } else {
            // Set before detaching, so that the worker takes no further task once its current
            // OnStart returns.
            worker.state->abandoned.store(true);
            worker.thread.detach();
            engine::EngineLog::LogWarning("TaskMgr: worker " + std::to_string(i) + " did not end within " +
                                          std::to_string(pool.joinLimit.count()) +
                                          " ms; it is left to finish on its own");
        }
    }
    pool.workers.clear();
    // When release is called from inside an OnFinish, the hand-over already running picks up the
    // remaining tasks itself.
    if (!pool.isClearDoneIng) handOver();
}

// Takes effect only if set before ReleasePool starts waiting.
void TaskMgr::SetJoinLimit(std::chrono::milliseconds limit) { m_pool->joinLimit = limit; }

int32_t TaskMgr::WorkerCount() const { return m_pool->workerCount; }

void TaskMgr::OnDestroy() { ReleasePool(); }

}  // namespace tarvix::shell
