// The boot task pool: workers, completion order, stop from inside a completion, failing tasks.
#include <atomic>
#include <functional>
#include <latch>
#include <mutex>
#include <thread>

#include "shell/tasks/TaskMgr.hpp"
#include "shell_fixture.hpp"

namespace tarvix::shell::testing {
namespace {

// A task whose work and completion are given as functions; it records the thread of each.
class FunctionTask final : public TaskBase {
public:
    // Either function may be empty: a task made with nullptr does no work but still records its
    // threads and its finish.
    FunctionTask(std::function<void()> work, std::function<void()> finish = {})
        : m_work(std::move(work)), m_finish(std::move(finish)) {}
    void OnStart() override {
        startThread = std::this_thread::get_id();
        if (m_work) m_work();
    }
    void OnFinish() override {
        finishThread = std::this_thread::get_id();
        // Counted before the completion runs, so code inside the completion already sees this
        // finish.
        ++finishes;
        if (m_finish) m_finish();
    }
    // Neither member is atomic. The worker writes startThread and the test reads it only after the
    // finish was handed over, so the pool's hand-over has to order the two.
    std::thread::id startThread, finishThread;
    int finishes = 0;

private:
    std::function<void()> m_work, m_finish;
};

// Drives the pool by calling Update directly instead of stepping frames, so the test's own thread
// decides when completions are handed over.
class TaskPoolTest : public ShellFixture {
protected:
    void SetUp() override {
        ShellFixture::SetUp();
        pool = engine::GameObject::Find("GameManager")->AddComponent<TaskMgr>().get();
    }
    // Runs the hand-over until `done` holds (the workers finish on their own time).
    void handOverUntil(const std::function<bool()>& done) {
        // The loop has no limit of its own, so `done` must be a condition that the queued tasks
        // are bound to fulfil.
        while (!done()) {
            pool->Update();
            std::this_thread::yield();
        }
    }
    TaskMgr* pool = nullptr;  // held by "GameManager"
};

TEST_F(TaskPoolTest, OneTaskStartsOnAWorkerAndFinishesOnTheMainThread) {
    pool->Setup(5);
    auto task = core::MakeRef<FunctionTask>(nullptr);
    pool->AddTask(task);
    handOverUntil([&] { return task->finishes == 1; });
    EXPECT_NE(task->startThread, std::this_thread::get_id());
    EXPECT_EQ(task->finishThread, std::this_thread::get_id());
    EXPECT_TRUE(pool->AllTaskFinish());
    // Releasing a pool whose work is already handed over must not run the completion a second
    // time.
    pool->ReleasePool();
    EXPECT_EQ(task->finishes, 1);
}

TEST_F(TaskPoolTest, TwentyTasksRunAtMostFiveAtOnceAndEachFinishesOnce) {
    pool->Setup(5);
    std::atomic<int> running{0}, most{0};
    // Holds the first five tasks until all of them have started. It opens only if five workers run
    // at once, and none of the five lowers `running` before that, so the peak reaches at least 5.
    std::latch fiveRunning(5);
    // Guards `started`, which several workers append to. `finished` needs no lock, as completions
    // run on the test's thread.
    std::mutex orderLock;
    std::vector<int> started, finished;
    std::vector<core::Ref<FunctionTask>> tasks;
    for (int i = 0; i < 20; ++i) {
        tasks.push_back(core::MakeRef<FunctionTask>(
            [&, i] {
                const int now = ++running;
                // Raises `most` to `now` without a lock. A failed exchange reloads `seen`: with
                // now = 3 and most = 2 it stores 3, but if another worker has stored 4 meanwhile,
                // seen becomes 4 and the loop ends.
                for (int seen = most.load(); now > seen && !most.compare_exchange_weak(seen, now);) {
                }
                {
                    std::lock_guard lock(orderLock);
                    started.push_back(i);
                }
                if (i < 5) fiveRunning.arrive_and_wait();  // the first five overlap for certain
                --running;
            },
            [&, i] { finished.push_back(i); }));
    }
    for (auto& task : tasks) pool->AddTask(task);
    handOverUntil([&] { return finished.size() == 20; });
    EXPECT_EQ(most.load(), 5);
    // With five workers the completion order is not fixed, so the sorted list only shows that each
    // index came exactly once.
    std::sort(finished.begin(), finished.end());
    for (int i = 0; i < 20; ++i) EXPECT_EQ(finished[static_cast<size_t>(i)], i);
    // Tasks 0 to 4 hold all five workers until the latch opens, so no later task can start before
    // them. Their order among themselves is free, hence a position below 5 and not an exact one.
    for (int i = 0; i < 5; ++i) EXPECT_LT(std::find(started.begin(), started.end(), i) - started.begin(), 5);
    pool->ReleasePool();
}

TEST_F(TaskPoolTest, ReleaseInsideACompletionLosesNothingAndDoesNotStall) {
    pool->Setup(5);
    // A minute is far more than the join needs, so a slow machine does not cause the straggler
    // warning that the last check rules out.
    pool->SetJoinLimit(std::chrono::milliseconds(60000));
    std::latch secondRunning(1);
    std::atomic<bool> releaseDone{false};
    // Keeps its worker busy until the completion of `first` opens the latch, so this task cannot
    // end before that completion has begun.
    auto second = core::MakeRef<FunctionTask>([&] { secondRunning.wait(); });
    auto first = core::MakeRef<FunctionTask>(nullptr, [&] {
        secondRunning.count_down();  // the other task ends while the completion runs
        pool->ReleasePool();
        releaseDone = true;
    });
    pool->AddTask(second);
    pool->AddTask(first);
    handOverUntil([&] { return first->finishes == 1; });
    EXPECT_TRUE(releaseDone.load());
    // Hands over `second` if that has not happened yet; the count must be 1 in either case,
    // neither lost nor doubled.
    pool->Update();
    EXPECT_EQ(second->finishes, 1) << "the task that ended during Release is handed over";
    EXPECT_EQ(first->finishes, 1);
    EXPECT_TRUE(pool->AllTaskFinish());
    EXPECT_TRUE(logged(engine::LogType::Warning).empty()) << "every worker ended within its join";
}

TEST_F(TaskPoolTest, OneWorkerStartsAndFinishesInQueueOrder) {
    // One worker makes the order certain, and as the only thread that writes `started` it needs no
    // lock.
    pool->Setup(1);
    std::vector<int> started, finished;
    std::vector<core::Ref<FunctionTask>> tasks;
    for (int i = 0; i < 6; ++i)
        tasks.push_back(
            core::MakeRef<FunctionTask>([&, i] { started.push_back(i); }, [&, i] { finished.push_back(i); }));
    for (auto& task : tasks) pool->AddTask(task);
    handOverUntil([&] { return finished.size() == 6; });
    pool->ReleasePool();
    EXPECT_EQ(started, (std::vector<int>{0, 1, 2, 3, 4, 5}));
    EXPECT_EQ(finished, started);
}

TEST_F(TaskPoolTest, AFailingTaskIsLoggedAndStillFinishes) {
    pool->Setup(2);
    // The exception leaves OnStart on a worker thread; the pool has to catch it there, or it would
    // end the process.
    auto failing = core::MakeRef<FunctionTask>([] { throw std::runtime_error("disk gone"); });
    auto after = core::MakeRef<FunctionTask>(nullptr);
    pool->AddTask(failing);
    pool->AddTask(after);
    handOverUntil([&] { return failing->finishes == 1 && after->finishes == 1; });
    pool->ReleasePool();
    // Delivers log entries that are still pending before the capture is read.
    engine::EngineLog::DispatchPending();
    const std::vector<std::string> errors = logged(engine::LogType::Error);
    ASSERT_EQ(errors.size(), 1u);
    EXPECT_NE(errors[0].find("disk gone"), std::string::npos);
}

TEST_F(TaskPoolTest, AStragglerIsReportedAndLeftToFinishOnItsOwn) {
    pool->Setup(1);
    // A limit of 1 ms is sure to run out, because the task below waits on a latch that opens only
    // after the release.
    pool->SetJoinLimit(std::chrono::milliseconds(1));
    std::latch leave(1);
    std::atomic<bool> started{false}, ended{false};
    auto slow = core::MakeRef<FunctionTask>([&] {
        started = true;
        leave.wait();
        ended = true;
    });
    auto queued = core::MakeRef<FunctionTask>(nullptr);
    pool->AddTask(slow);
    while (!started) std::this_thread::yield();
    // The wait above makes sure the worker is inside the task by now, so the release meets a
    // running task and not a queued one.
    pool->ReleasePool();
    ASSERT_EQ(logged(engine::LogType::Warning).size(), 1u);
    // The task refers to locals of this test, so it is let go and awaited before they leave scope.
    leave.count_down();
    while (!ended) std::this_thread::yield();
    pool->AddTask(queued);
    EXPECT_EQ(queued->finishes, 0) << "a stopped pool takes no task";
}

TEST_F(TaskPoolTest, ReleaseTwiceAndTasksAfterReleaseDoNothing) {
    pool->Setup(5);
    pool->ReleasePool();
    pool->ReleasePool();
    auto late = core::MakeRef<FunctionTask>(nullptr);
    pool->AddTask(late);
    pool->Update();
    EXPECT_EQ(late->finishes, 0);
    // The refused task does not count as open work.
    EXPECT_TRUE(pool->AllTaskFinish());
}

TEST_F(TaskPoolTest, BadSetUpAndNullTasksFailClearly) {
    // Both counts are refused without using up the one set-up: the valid call after them still
    // works, and only the next one throws.
    EXPECT_THROW(pool->Setup(0), core::Exception);
    EXPECT_THROW(pool->Setup(256), core::Exception);
    pool->Setup(1);
    EXPECT_THROW(pool->Setup(1), core::Exception);
    EXPECT_THROW(pool->AddTask(nullptr), core::Exception);
    pool->ReleasePool();
}

}  // namespace
}  // namespace tarvix::shell::testing
