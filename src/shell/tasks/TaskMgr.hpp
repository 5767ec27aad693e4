// TaskMgr: the boot task pool: worker threads run queued tasks, the main thread finishes them.
#pragma once

#include <chrono>
#include <cstdint>
#include <memory>

#include "shell/facade/Manager.hpp"
#include "shell/tasks/TaskBase.hpp"

namespace tarvix::shell {

// Workers wait on a counting semaphore (0, at most 255) released once per task; a worker takes
// the oldest task under the wait lock, runs OnStart without a lock and appends the task to the done
// list under the done lock. The per-frame step hands finished tasks over: OnFinish runs on the main
// thread in completion order, with no pool lock held, so ReleasePool may be called from inside it.
// Locks, where both are needed, are taken wait first, then done.
class TaskMgr final : public Manager {
    TARVIX_OBJECT(TaskMgr)

public:
    TaskMgr();
    ~TaskMgr() override;

    // Starts `workerCount` workers (1 to 255); a second call fails with an invalid operation.
    void Setup(int32_t workerCount);
    // Queues a task from any thread; ignored after ReleasePool. Fails, queuing nothing, when the
    // semaphore would pass its maximum.
    void AddTask(core::Ref<TaskBase> task);
    // No task waiting, running or waiting for its hand-over.
    bool AllTaskFinish() const;
    // Stops the pool for good: wakes every worker, joins each for at most the join limit (a worker
    // still busy then is reported and left to end on its own, taking no more tasks), then hands over
    // what finished. A second call does nothing. (Named apart from Object::Release, the count.)
    void ReleasePool();

    // Per worker (10000 ms unless changed, for tests).
    void SetJoinLimit(std::chrono::milliseconds limit);
    int32_t WorkerCount() const;

    // The hand-over, also run by ReleasePool.
    void Update() override;

protected:
    void OnDestroy() override;

private:
    struct Pool;
    void handOver();

    std::shared_ptr<Pool> m_pool;  // shared with the workers, so a straggler outlives the manager safely
};

}  // namespace tarvix::shell
