// Script functions run as frame-stepped routines, and the thread wrapper that resumes them.
#include <gtest/gtest.h>

#include "bridge/state/TarvixSvrComponent.hpp"
#include "bridge/threads/CoroutineExtension.hpp"
#include "bridge/threads/LuaThreadWrapper.hpp"
#include "platform/core/Array.hpp"
#include "threads_fixture.hpp"

namespace tarvix::bridge::testing {
namespace {

// Script functions are run here both as engine routines and directly through the thread wrapper. A
// test passes a function body as text, which becomes a global function and then a handle; the
// handle is either started on the state's proxy component or wrapped and resumed by hand. A
// started routine runs up to its first wait inside the start call, and later steps need frames
// from the hand-stepped clock. Results come back through script globals, so the checks read those
// between frames.
class ThreadsRoutineTest : public ThreadsFixture {
protected:
    core::Ref<LuaFunction> function(const std::string& body) {
        // The body sees its arguments as "...". Each call overwrites the same global, so a test
        // should use the returned handle and not the name.
        state->doString("routineBody = function(...) " + body + " end");
        return state->getFunction("routineBody");
    }

    core::Ref<engine::Coroutine> start(const std::string& body) {
        return CoroutineExtension::StartScriptRoutine(*state->proxyComponent(), function(body));
    }
};

TEST_F(ThreadsRoutineTest, AFunctionThatReturnsAtOnceEndsInTheFirstStep) {
    core::Ref<engine::Coroutine> routine = start("ran = true");
    EXPECT_EQ(value("ran"), "true");
    EXPECT_TRUE(routine->IsFinished());
}

TEST_F(ThreadsRoutineTest, YieldedValuesAreTheWaitsOfTheSteps) {
    core::Ref<engine::Coroutine> routine = start(
        "trail = 'a' coroutine.yield() trail = trail .. 'b' coroutine.yield(waitSeconds(1)) trail = trail .. "
        "'c'");
    EXPECT_EQ(value("trail"), "a");
    frames(1, 0.25);
    EXPECT_EQ(value("trail"), "ab");
    // The one-second wait begins at 0.25 and is due at 1.25. These two frames reach only 0.75, and
    // the three after them reach 1.5.
    frames(2, 0.25);
    EXPECT_EQ(value("trail"), "ab");
    EXPECT_FALSE(routine->IsFinished());
    frames(3, 0.25);
    EXPECT_EQ(value("trail"), "abc");
    EXPECT_TRUE(routine->IsFinished());
}

TEST_F(ThreadsRoutineTest, AYieldedRoutineIsDrivenInlineAndItsBreakHandsOverValues) {
    // With no frames to wait, the first MoveNext already gives the break and its values 1 and 2,
    // so "got" is set before any frame has run.
    auto breaking = core::MakeRef<FramesRoutine>(0, std::vector<core::Var>{core::Var(1), core::Var(2)}, true);
    auto waiting = core::MakeRef<FramesRoutine>(2);
    setGlobal("breaking", breaking.get());
    setGlobal("waiting", waiting.get());
    core::Ref<engine::Coroutine> routine = start(R"(
        local a, b = coroutine.yield(breaking)
        got = tostring(a) .. ',' .. tostring(b)
        later = select('#', coroutine.yield())
        coroutine.yield(waiting)
        afterWaiting = true
    )");
    EXPECT_EQ(value("got"), "1,2");
    // This frame resumes the bare yield, which returns no values, and the thread goes straight on
    // to yield "waiting", whose first MoveNext runs in the same frame.
    frames(1);
    EXPECT_EQ(value("later"), "0");
    EXPECT_EQ(waiting->steps, 1);
    frames(2);
    EXPECT_EQ(value("afterWaiting"), "true");
    // Two waiting steps and the one that reports the end make 3; the thread resumes in the frame
    // of that last step.
    EXPECT_EQ(waiting->steps, 3);
    EXPECT_TRUE(routine->IsFinished());
}

TEST_F(ThreadsRoutineTest, AFailingThreadEndsTheRoutineAfterTheLog) {
    core::Ref<engine::Coroutine> routine = start("coroutine.yield() error('broken')");
    frames(1);
    EXPECT_TRUE(routine->IsFinished());
    const std::vector<std::string> errors = logged(Logger::Level::Error);
    ASSERT_EQ(errors.size(), 1u);
    EXPECT_TRUE(errors[0].starts_with("wrong result ?= 2 err: ")) << errors[0];
    // Lua puts the chunk position before the error text, so the message is searched and not
    // compared whole.
    EXPECT_NE(errors[0].find("broken"), std::string::npos);
}

TEST_F(ThreadsRoutineTest, ResumePassesArgumentsAndAnswersTheYieldedValues) {
    auto wrapper =
        core::MakeRef<LuaThreadWrapper>(*function("local x = coroutine.yield(... + 1, 'two') last = x"));
    core::Var result;
    const core::Var first[] = {core::Var(1.0)};
    // The argument 1.0 arrives as "...", and the two yielded values, 1 + 1 = 2 and "two", come
    // back as one array.
    ASSERT_TRUE(wrapper->Resume(result, first));
    auto* values = dynamic_cast<core::ArrayBase*>(result.AsObject());
    ASSERT_NE(values, nullptr);
    ASSERT_EQ(values->Length(), 2);
    EXPECT_EQ(values->GetValue(0).Get<double>(), 2.0);
    EXPECT_EQ(values->GetValue(1).Text(), "two");

    const core::Var second[] = {core::Var("back")};
    // "back" becomes the result of the pending yield. The function then ends without values, so
    // Resume answers false and the result is cleared to null.
    EXPECT_FALSE(wrapper->Resume(result, second));
    EXPECT_TRUE(result.IsNull());
    EXPECT_EQ(value("last"), "back");
    // Resuming a thread that ended normally is a quiet false, with no error logged.
    EXPECT_FALSE(wrapper->Resume(result));
    EXPECT_TRUE(logged(Logger::Level::Error).empty());
}

TEST_F(ThreadsRoutineTest, ResumingAFailedThreadLogsItsStatus) {
    auto wrapper = core::MakeRef<LuaThreadWrapper>(*function("error('at once')"));
    core::Var result;
    EXPECT_FALSE(wrapper->Resume(result));
    // The first Resume runs the function and logs its error. The second finds the thread already
    // failed, does not run it and logs the status instead.
    EXPECT_FALSE(wrapper->Resume(result));
    const std::vector<std::string> errors = logged(Logger::Level::Error);
    ASSERT_EQ(errors.size(), 2u);
    EXPECT_TRUE(errors[0].starts_with("wrong result ?= 2 err: ")) << errors[0];
    EXPECT_EQ(errors[1], "thread: wrong status ?= 2");
}

TEST_F(ThreadsRoutineTest, ADisposedWrapperResumesNothing) {
    auto wrapper = core::MakeRef<LuaThreadWrapper>(*function("ran = true"));
    wrapper->Dispose();
    core::Var result;
    EXPECT_FALSE(wrapper->Resume(result));
    // "ran" was never assigned, so the function did not start at all.
    EXPECT_EQ(value("ran"), "nil");
}

}  // namespace
}  // namespace tarvix::bridge::testing
