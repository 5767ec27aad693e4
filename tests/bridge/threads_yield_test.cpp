// Script threads that suspend through uCoroutine.yield and Engine.Yieldk and resume on the engine's frames.
#include <gtest/gtest.h>

#include "threads_fixture.hpp"

namespace tarvix::bridge::testing {
namespace {

using ThreadsYieldTest = ThreadsFixture;

TEST_F(ThreadsYieldTest, YieldWithNothingResumesOnTheNextFrame) {
    // create runs the function at once up to its first yield, so "a" is there before any frame.
    // Each of the two empty yields then costs one frame, whichever library makes it.
    state->doString(R"(
        trail = ''
        uCoroutine.create(function()
            trail = trail .. 'a'
            uCoroutine.yield()
            trail = trail .. 'b'
            Engine.Yield(nil)
            trail = trail .. 'c'
        end)
    )");
    EXPECT_EQ(value("trail"), "a");
    frames(1);
    EXPECT_EQ(value("trail"), "ab");
    frames(1);
    EXPECT_EQ(value("trail"), "abc");
    // Extra frames after the end must not resume the finished thread again.
    frames(2);
    EXPECT_EQ(value("trail"), "abc");
}

TEST_F(ThreadsYieldTest, YieldOnAWaitResumesAfterItsSeconds) {
    state->doString(
        "done = false uCoroutine.create(function() uCoroutine.yield(waitSeconds(1)) done = true end)");
    // Three frames reach 0.75 of the one-second wait and two more reach 1.25. The frame that lands
    // exactly on 1.0 is left unchecked.
    frames(3, 0.25);
    EXPECT_EQ(value("done"), "false");
    frames(2, 0.25);
    EXPECT_EQ(value("done"), "true");
}

TEST_F(ThreadsYieldTest, YieldOnAThreadWaitsFrameByFrameUntilItIsDead) {
    state->doString(R"(
        inner = uCoroutine.create(function() for i = 1, 3 do uCoroutine.yield() end end)
        done = false
        uCoroutine.create(function() uCoroutine.yield(inner) done = true end)
    )");
    int framesToInnerEnd = 0;
    // While the inner thread lives, the outer one must not have resumed. The limit of 10 keeps a
    // thread that never dies from looping the test forever.
    while (value("coroutine.status(inner)") != "dead") {
        EXPECT_EQ(value("done"), "false");
        frames(1);
        ASSERT_LT(++framesToInnerEnd, 10);
    }
    EXPECT_EQ(framesToInnerEnd, 3);
    // The outer thread looks at the inner one frame by frame, so it may see the death only in the
    // frame after it.
    frames(1);
    EXPECT_EQ(value("done"), "true");
}

TEST_F(ThreadsYieldTest, YieldOnAFrameworkRoutineRunsItToItsEnd) {
    auto routine = core::MakeRef<FramesRoutine>(2);
    setGlobal("routine", routine.get());
    state->doString("done = false uCoroutine.create(function() uCoroutine.yield(routine) done = true end)");
    frames(1);
    EXPECT_EQ(value("done"), "false");
    frames(3);
    EXPECT_EQ(value("done"), "true");
    // Two waits and the ending call make 3 steps, although 4 frames have run: the routine is not
    // stepped again after its end.
    EXPECT_EQ(routine->steps, 3);
}

TEST_F(ThreadsYieldTest, TheMainThreadCannotYield) {
    // The snippet runs in a pcall on the main script thread, so the yield has no coroutine to
    // suspend.
    EXPECT_NE(scriptError("uCoroutine.yield()").find("Can not yield in main thread"), std::string::npos);
    EXPECT_NE(
        scriptError("Engine.Yieldk(nil, function() end)").find("should put Yield call into lua coroutine."),
        std::string::npos);
    // The wrap supplies a coroutine, which gets the call past the thread check to the one on its
    // second argument, where 5 is not a function.
    EXPECT_NE(scriptError("coroutine.wrap(function() Engine.Yieldk(nil, 5) end)()").find("arg 2"),
              std::string::npos);
}

TEST_F(ThreadsYieldTest, AFailureAfterTheResumeIsLoggedWithItsTraceback) {
    state->doString("uCoroutine.create(function() uCoroutine.yield() error('after the wait') end)");
    // The error is raised during a frame, after the creating script has returned, so the log is
    // where it shows.
    frames(1);
    const std::vector<std::string> errors = logged(Logger::Level::Error);
    // This must stop the test when it fails, because back() on an empty vector is undefined.
    ASSERT_FALSE(errors.empty());
    EXPECT_NE(errors.back().find("after the wait"), std::string::npos);
    EXPECT_NE(errors.back().find("stack traceback"), std::string::npos);
}

}  // namespace
}  // namespace tarvix::bridge::testing
