// The script class LuaTimer on the server's stepped clock, which runs at twice the frame time.
#include "bridge/threads/LuaTimer.hpp"
#include "server_fixture.hpp"

namespace tarvix::bridge::testing {
namespace {

// Drives script timers by stepping engine frames and reading back globals that the callbacks set.
// A frame of 1/64 s moves the timer clock by 31.25 ms, so expected frame numbers are the delay
// divided by that, with slack for the 20 ms steps. A callback runs only inside a frame step, so a
// test first arms timers by script, then steps frames, then reads the result.
class ServerTimerTest : public ServerFixture {
protected:
    // The frame (counted from 1) in which the global `fired` first became true, or 0.
    int framesUntilFired(int limit) {
        // The frame is stepped before the flag is read, so a timer that fires in the first frame
        // gives 1 and 0 is left to mean that the limit ran out.
        for (int frame = 1; frame <= limit; ++frame) {
            frames(1);
            if (run("return fired") == "true") return frame;
        }
        return 0;
    }
};

// With frames of 1/256 s the 20 ms steps come every 2.56 frames, wherever the process-wide clock's
// leftover of the last step stands.
TEST_F(ServerTimerTest, DelaysBelowOneStepFireOnTheNextStepAndTwentyMillisecondsOneStepLater) {
    ASSERT_TRUE(
        script("fired = {} "
               "for _, delay in ipairs({20, 0, 19}) do "
               "  LuaTimer.Add(delay, function() fired[delay] = Engine.Time.frameCount end) "
               "end"));
    // The clock is advanced by hand because these frames are shorter than the fixture's. Eight of
    // them make 62.5 ms of timer clock, enough for three steps of 20 ms.
    for (int i = 0; i < 8; ++i) {
        clock->Advance(1.0 / 256);
        engine::FrameLoop::Step();
    }
    const int first = std::stoi(run("return fired[0]"));
    EXPECT_LE(first, 3);
    EXPECT_EQ(run("return fired[19]"), std::to_string(first));
    const int later = std::stoi(run("return fired[20]"));
    // One step is 2.56 frames, so two neighbouring steps are seen either 2 or 3 frames apart.
    EXPECT_GE(later - first, 2);
    EXPECT_LE(later - first, 3);
}

TEST_F(ServerTimerTest, TheTimerClockRunsAtTwiceTheFrameTime) {
    ASSERT_TRUE(script("fired = false LuaTimer.Add(1000, function() fired = true end)"));
    // 1000 ms of timer clock pass after 32 frames of 1/64 s: half a second of frames.
    const int frame = framesUntilFired(40);
    EXPECT_GE(frame, 32);
    EXPECT_LE(frame, 33);
}

TEST_F(ServerTimerTest, ADelayOfAWholeFinestWheelFiresAfterItsCascade) {
    ASSERT_TRUE(script("fired = false LuaTimer.Add(5120, function() fired = true end)"));
    // 5120 ms is 256 steps of 20 ms. The lower bound matters as much as the upper one: a timer
    // filed one turn too early would fire almost at once.
    const int frame = framesUntilFired(200);  // 5.12 s of timer clock: frame 164
    EXPECT_GE(frame, 163);
    EXPECT_LE(frame, 165);
}

TEST_F(ServerTimerTest, ARepeatingTimerStopsOnlyWhenItsLastResultIsFalseOrNil) {
    const struct {
        const char* body;
        bool staysArmed;
    } cases[] = {
        {"return false", false}, {"return nil", false},     {"return true, false", false},
        {"return true", true},   {"return", true},          {"error('boom')", true},
        {"return 0", true},      {"return false, 1", true},
    };
    // Only the last returned value decides: `return true, false` stops the timer, while `return
    // false, 1` keeps it. Returning no value at all, or raising an error, keeps it too.
    for (const auto& c : cases) {
        ASSERT_TRUE(script(std::string("calls = 0 local sn sn = LuaTimer.Add(0, 100, function(s) "
                                       "calls = calls + 1 ") +
                           c.body + " end) serial = sn"));
        frames(40);  // 1.25 s of timer clock: about 11 cycles of 100 ms
        const int calls = std::stoi(run("return calls"));
        if (c.staysArmed)
            EXPECT_GE(calls, 10) << c.body;
        else
            EXPECT_EQ(calls, 1) << c.body;
        // The callbacks count in the global `calls`, so a timer left armed would add to the next
        // case's count.
        ASSERT_TRUE(script("LuaTimer.Delete(serial)"));
    }
}

TEST_F(ServerTimerTest, TheCallbackGetsItsSerial) {
    ASSERT_TRUE(script("got = 0 serial = LuaTimer.Add(0, function(sn) got = sn end)"));
    frames(1);
    EXPECT_EQ(run("return got == serial and serial > 0"), "true");
}

TEST_F(ServerTimerTest, DeletingATimerInsideAnotherCallbackOfTheSameTickPreventsIt) {
    // Both timers fall due in the same tick, and `second` is looked up only when the first
    // callback runs, after the script has assigned it.
    ASSERT_TRUE(
        script("ran = {} "
               "LuaTimer.Add(0, function() ran[#ran + 1] = 'first' LuaTimer.Delete(second) end) "
               "second = LuaTimer.Add(0, function() ran[#ran + 1] = 'second' end)"));
    frames(3);
    EXPECT_EQ(run("return table.concat(ran, ' ')"), "first");
}

TEST_F(ServerTimerTest, DeleteAllInAScriptThreadRemovesOnlyThatThreadsTimers) {
    // The deletion runs inside the coroutine, so the timer added there goes and the one added by
    // the main thread still fires.
    ASSERT_TRUE(
        script("ran = {} "
               "LuaTimer.Add(0, function() ran[#ran + 1] = 'main' end) "
               "local co = coroutine.create(function() "
               "  LuaTimer.Add(0, function() ran[#ran + 1] = 'thread' end) "
               "  LuaTimer.DeleteAll() "
               "end) "
               "coroutine.resume(co)"));
    frames(2);
    EXPECT_EQ(run("return table.concat(ran, ' ')"), "main");
}

TEST_F(ServerTimerTest, ArgumentFailures) {
    // A function already used for a one-shot timer cannot serve a repeating one, hence the cast
    // error. Deleting an unknown serial is no failure and gives nil.
    expectCases({
        {"return LuaTimer.Add(10)", "error: Argument error"},
        {"return LuaTimer.Add(1, 2, 3, 4)", "error: Argument error"},
        {"return LuaTimer.Add('soon', function() end)", "error: arg 1 expect number"},
        {"return LuaTimer.Add(10, 'not a function')", "error: arg 2 expect function"},
        {"return LuaTimer.Delete({})", "error: arg 1 expect number"},
        {"local f = function() end LuaTimer.Add(10, f) return LuaTimer.Add(10, 20, f)",
         "error: InvalidCastException"},
        {"return LuaTimer.Delete(123456789)", "nil"},
    });
}

TEST_F(ServerTimerTest, OneFunctionServesManyTimersOfItsForm) {
    ASSERT_TRUE(
        script("count = 0 local f = function() count = count + 1 end "
               "LuaTimer.Add(0, f) LuaTimer.Add(20, f) LuaTimer.Add(40, f)"));
    frames(4);
    EXPECT_EQ(run("return count"), "3");
}

}  // namespace
}  // namespace tarvix::bridge::testing

namespace tarvix::bridge::testing {
namespace {

TEST_F(ServerTimerTest, TimersAddedByFinalizersWhileTheStateClosesGoWithIt) {
    // `newproxy(true)` gives each userdata a metatable of its own that can hold a finalizer. The
    // globals keep them alive, so the finalizers run when the state closes and not at an earlier
    // collection.
    ASSERT_TRUE(script("for i = 1, 20 do local p = newproxy(true) "
                       "getmetatable(p).__gc = function() LuaTimer.Add(10, function() end) end "
                       "_G['keep' .. i] = p end"));
    const size_t before = LuaTimer::Instance().size();
    server.reset();
    EXPECT_LE(LuaTimer::Instance().size(), before);
}

}  // namespace
}  // namespace tarvix::bridge::testing
