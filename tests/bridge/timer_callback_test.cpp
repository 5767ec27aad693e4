// What timer callbacks can do: keep a repeating timer armed, delete timers, add new ones.
#include <gtest/gtest.h>

#include <vector>

#include "bridge/threads/LuaTimer.hpp"
#include "platform/core/Exception.hpp"

namespace tarvix::bridge {
namespace {

// Drives a LuaTimer through a simulated clock and checks which callbacks run, in what order, and
// how many timers stay registered. Time moves solely through tick, so a test adds its timers,
// calls runSteps and then compares the serials collected in fired with timers.size(). The
// callbacks capture the fixture by reference and call add, del or DeleteAll while a tick is under
// way. GoogleTest builds a new fixture for each test, so serials restart at 1, which the literal
// expectations such as {1} rely on.
class TimerCallbacks : public ::testing::Test {
protected:
    // Needed before the first step: a tick before init leaves the clock at 0 and fires nothing.
    void SetUp() override { timers.init(); }
    // Advances one step per tick on purpose. A repeating timer that falls due many times within
    // one huge tick fires just once in it, so a single large tick would not show repetition.
    void runSteps(int steps) {
        for (int i = 0; i < steps; ++i) timers.tick(LuaTimer::jiffies_sec);
    }

    LuaTimer timers;
    std::vector<int32_t> fired;  // serials in firing order
};

TEST_F(TimerCallbacks, SerialsCountUpFromOne) {
    EXPECT_EQ(timers.add(nullptr, 0, [](int32_t) {}), 1);
    EXPECT_EQ(timers.add(nullptr, 0, 100, [](int32_t) { return true; }), 2);
    int32_t passed = 0;
    int32_t sn = timers.add(nullptr, 0, [&](int32_t s) { passed = s; });
    runSteps(1);
    EXPECT_EQ(passed, sn);
}

TEST_F(TimerCallbacks, RepeatingTimerStopsOnlyWhenItAnswersFalse) {
    int calls = 0;
    // Answers true on calls 1 to 3 and false on the fourth. The 100 steps leave room for many more
    // 40 ms cycles, so a count of 4 comes from the answer and not from the end of the run.
    timers.add(nullptr, 0, 40, [&](int32_t) { return ++calls < 4; });
    runSteps(100);
    EXPECT_EQ(calls, 4);
    EXPECT_EQ(timers.size(), 0u);
}

TEST_F(TimerCallbacks, RepeatingTimerFiresAgainAfterItsCycle) {
    std::vector<int64_t> firedAt;
    timers.add(nullptr, 0, 100, [&](int32_t) {
        firedAt.push_back(timers.now());
        return true;
    });
    runSteps(50);
    ASSERT_GE(firedAt.size(), 5u);
    for (size_t i = 1; i < firedAt.size(); ++i) {
        EXPECT_GE(firedAt[i] - firedAt[i - 1], 100);
        // The gap may exceed the cycle by up to two steps, because timers fire on whole steps and
        // not early. Even at the widest gap, 140 ms, the 50 steps (1000 ms) leave room for the
        // five firings demanded above.
        EXPECT_LE(firedAt[i] - firedAt[i - 1], 100 + 2 * LuaTimer::jiffies_msec);
    }
    EXPECT_EQ(timers.size(), 1u);
}

TEST_F(TimerCallbacks, ZeroCycleFiresOnceEvenWhenItAnswersTrue) {
    int calls = 0;
    // The answer is true on every call, so the empty timer list shows that a cycle of 0 overrides
    // the request to repeat.
    timers.add(nullptr, 0, 0, [&](int32_t) { return ++calls > 0; });
    runSteps(10);
    EXPECT_EQ(calls, 1);
    EXPECT_EQ(timers.size(), 0u);
}

TEST_F(TimerCallbacks, DeleteInsideAnotherCallbackOfTheSameTickPreventsIt) {
    int32_t victim = 0;
    // Captures victim by reference because its serial is known only after the second add. Both
    // timers are due on the same step and this one was added first, so it deletes the other while
    // that one is already due.
    timers.add(nullptr, 0, [&](int32_t sn) {
        fired.push_back(sn);
        timers.del(victim);
    });
    victim = timers.add(nullptr, 0, [&](int32_t sn) { fired.push_back(sn); });
    runSteps(3);
    EXPECT_EQ(fired, std::vector<int32_t>{1});
    EXPECT_EQ(timers.size(), 0u);
}

TEST_F(TimerCallbacks, RepeatingTimerDeletingItselfStaysDeleted) {
    int calls = 0;
    timers.add(nullptr, 0, 20, [&](int32_t sn) {
        ++calls;
        // The delete must outlast the true answered below; re-arming on that answer alone would
        // bring the timer back within the ten steps.
        timers.del(sn);
        return true;
    });
    runSteps(10);
    EXPECT_EQ(calls, 1);
    EXPECT_EQ(timers.size(), 0u);
}

TEST_F(TimerCallbacks, DeleteOfAnUnknownSerialDoesNothing) {
    // A delay of 40 ms fires on the third step (0 on step 1, 20 on step 2), so runSteps(3) is just
    // enough.
    int32_t sn = timers.add(nullptr, 40, [&](int32_t s) { fired.push_back(s); });
    // The next serial has not been handed out yet, and -1 lies outside the range that counts up
    // from 1. Neither may disturb the pending timer.
    timers.del(sn + 1);
    timers.del(-1);
    runSteps(3);
    EXPECT_EQ(fired, std::vector<int32_t>{sn});
    timers.del(sn);  // already gone
    EXPECT_EQ(timers.size(), 0u);
}

TEST_F(TimerCallbacks, DeleteBeforeDueRemovesFromAnyWheel) {
    // With 20 ms slots and 256 slots a wheel, wheel 0 ends below 5120 ms, wheel 1 below 1310720
    // and wheel 2 below 335544320. The four delays therefore land on four different wheels.
    for (int32_t delay : {0, 5120, 1310720, 400000000}) {
        int32_t sn = timers.add(nullptr, delay, [&](int32_t s) { fired.push_back(s); });
        timers.del(sn);
    }
    EXPECT_EQ(timers.size(), 0u);
    // Runs past step 257, where the 5120 ms timer would have fired. The two longer delays are
    // covered by the size check alone.
    runSteps(300);
    EXPECT_TRUE(fired.empty());
}

TEST_F(TimerCallbacks, CallbackCanAddTimersThatFireOnLaterSteps) {
    int32_t inner = 0;
    timers.add(nullptr, 0, [&](int32_t sn) {
        fired.push_back(sn);
        // The inner callback outlives the outer one, so it uses nothing but its own argument and
        // the fixture's fired, no local of the outer callback. Its delay of 0 counts from the step
        // being run and falls due on the next one.
        inner = timers.add(nullptr, 0, [&](int32_t s) { fired.push_back(s); });
    });
    runSteps(1);
    EXPECT_EQ(fired, std::vector<int32_t>{1});
    runSteps(1);
    EXPECT_EQ(fired, (std::vector<int32_t>{1, inner}));
}

TEST_F(TimerCallbacks, DeleteAllRemovesOnlyTheTimersOfThatState) {
    // Made-up addresses that serve as keys to tell owners apart. They must not be dereferenced.
    auto* threadA = reinterpret_cast<lua_State*>(0x10);
    auto* threadB = reinterpret_cast<lua_State*>(0x20);
    auto record = [&](int32_t sn) { fired.push_back(sn); };
    timers.add(threadA, 0, record);
    int32_t kept = timers.add(threadB, 0, record);
    // Sits on wheel 1, away from the other two, so DeleteAll has to search beyond the current
    // slot. Its callback records nothing; the size check is what shows that it is gone.
    timers.add(threadA, 5120, 20, [](int32_t) { return true; });
    timers.DeleteAll(threadA);
    EXPECT_EQ(timers.size(), 1u);
    runSteps(300);
    EXPECT_EQ(fired, std::vector<int32_t>{kept});
}

TEST_F(TimerCallbacks, DeleteAllInsideACallbackSkipsDueTimersOfThatState) {
    auto* thread = reinterpret_cast<lua_State*>(0x10);
    // Belongs to no state, so DeleteAll(thread) leaves it alone. The two timers added after it are
    // due on the same step and must be dropped although that step is already being processed.
    timers.add(nullptr, 0, [&](int32_t sn) {
        fired.push_back(sn);
        timers.DeleteAll(thread);
    });
    timers.add(thread, 0, [&](int32_t sn) { fired.push_back(sn); });
    timers.add(thread, 0, 20, [&](int32_t sn) {
        fired.push_back(sn);
        return true;
    });
    runSteps(5);
    EXPECT_EQ(fired, std::vector<int32_t>{1});
    EXPECT_EQ(timers.size(), 0u);
}

TEST_F(TimerCallbacks, AddWithoutCallbackIsRefused) {
    // The empty callback is refused when it is added and not when it would fire. The explicit
    // types pick the one-shot and the repeating overload, and the size check shows that a refused
    // add leaves no entry behind.
    EXPECT_THROW(timers.add(nullptr, 0, LuaTimer::OneShot{}), core::Exception);
    EXPECT_THROW(timers.add(nullptr, 0, 20, LuaTimer::Handler{}), core::Exception);
    EXPECT_EQ(timers.size(), 0u);
}

}  // namespace
}  // namespace tarvix::bridge
