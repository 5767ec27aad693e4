// The frame scheduler: posted, next-frame and delayed callbacks, the frame event, failures.
#include "shell/scheduler/Scheduler.hpp"

#include <thread>

#include "shell_fixture.hpp"

namespace tarvix::shell::testing {
namespace {

// Queues callbacks that write their names into `order`, steps frames and compares the sequence.
// Together the tests fix the order within a step: the frame event runs before next-frame
// callbacks, and those run before delayed ones. They also cover callbacks posted from other
// threads, callbacks that throw, and callbacks queued while a step is running. InitScheduler has
// to follow the shell set-up and precede any use of the scheduler.
class SchedulerTest : public ShellFixture {
protected:
    void SetUp() override {
        ShellFixture::SetUp();
        Scheduler::InitScheduler();
    }
    std::vector<std::string> order;
};

TEST_F(SchedulerTest, DelayedCallbacksRunInTheFirstStepAtOrAfterTheirTime) {
    // Queued first and without any wait, "zero" still runs after "next", because an explicit delay
    // of 0 goes to the delayed callbacks.
    Scheduler::Delay([&] { order.push_back("zero"); }, 0);
    Scheduler::Delay([&] { order.push_back("next"); });
    EXPECT_TRUE(order.empty()) << "nothing runs at once";
    Scheduler::Delay([&] { order.push_back("later-a"); }, 0.05f);
    Scheduler::Delay([&] { order.push_back("later-b"); }, 0.05f);
    frames(1);
    EXPECT_EQ(order, (std::vector<std::string>{"next", "zero"}))
        << "next-frame callbacks before delayed ones";
    order.clear();
    frames(2);  // 3/64 s < 0.05 s
    EXPECT_TRUE(order.empty());
    // A frame lasts 1/64 s. The fourth one ends at 0.0625 s, the first step at or after 0.05 s,
    // and callbacks with the same due time keep the order in which they were queued.
    frames(2);
    EXPECT_EQ(order, (std::vector<std::string>{"later-a", "later-b"}));
}

TEST_F(SchedulerTest, PostedCallbacksFromOtherThreadsAndFailures) {
    std::vector<std::thread> posters;
    std::atomic<int> ran{0};
    for (int t = 0; t < 4; ++t)
        posters.emplace_back([&] {
            for (int i = 0; i < 100; ++i) Scheduler::PostTask([&] { ++ran; });
        });
    // All 400 tasks are queued before the failing one is added, so the single step below has to
    // run every one of them.
    for (auto& poster : posters) poster.join();
    Scheduler::PostTask([] { throw std::runtime_error("bad callback"); });
    Scheduler::PostTask([&] { order.push_back("after the failure"); });
    frames(1);
    EXPECT_EQ(ran.load(), 400);
    EXPECT_EQ(order, (std::vector<std::string>{"after the failure"}));
    // The exception is caught for each callback, logged once as an error and does not stop the
    // callbacks queued behind it.
    ASSERT_EQ(logged(engine::LogType::Error).size(), 1u);
    EXPECT_NE(logged(engine::LogType::Error)[0].find("bad callback"), std::string::npos);
}

TEST_F(SchedulerTest, CallbacksQueuedDuringAStepWaitForTheNext) {
    Scheduler::Delay([&] {
        order.push_back("first");
        // Queued while the step is already running, so it belongs to the next one. Running it at
        // once would let a callback that queues itself again hold the frame forever.
        Scheduler::Delay([&] { order.push_back("queued inside"); });
    });
    auto event = Scheduler::FrameAction::FromFunction([&] { order.push_back("event"); });
    Scheduler::AddFrameEvent(event);
    frames(1);
    EXPECT_EQ(order, (std::vector<std::string>{"event", "first"}));
    // Removal works with the same action object that was added, so the second frame adds no
    // further "event".
    Scheduler::RemoveFrameEvent(event);
    frames(1);
    EXPECT_EQ(order, (std::vector<std::string>{"event", "first", "queued inside"}));
}

}  // namespace
}  // namespace tarvix::shell::testing
