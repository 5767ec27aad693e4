// Delegate adapters: arguments pushed by kind, typed results, failures that reach the framework
// caller, script errors that do not, and the script stack left as it was in every case.
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <string>
#include <thread>

#include "delegate_fixture.hpp"

namespace tarvix::bridge {
namespace {

using testing::Action;
using ::testing::HasSubstr;

using Easing = core::Delegate<float(float, float, float, float)>;

// Calls script functions from the native side through typed delegates. delegateFor() compiles a
// snippet and turns the resulting function into a delegate by the delegate check; Invoke() then
// pushes the arguments, runs the function and reads the result. failureOf() turns an exception
// into text and compares the stack height before and after. The tests separate two routes for
// trouble: a script error goes to the log, while a missing or wrong result, a foreign thread or a
// closed state throws to the caller.
class DelegateAdapterTest : public testing::DelegateFixture {
protected:
    // The delegate of type D standing behind the function that `chunk` returns.
    template <class D>
    core::Ref<D> delegateFor(const std::string& chunk) {
        // Removes the function value on each way out, including when checkDelegate throws, as it
        // does when a function already serves another delegate type.
        LuaStackGuard restore(L);
        // The "return " prefix makes the chunk leave its value on the stack, so `chunk` may be a
        // function expression or just the name of a global function.
        EXPECT_EQ(luaL_dostring(L, ("return " + chunk).c_str()), 0) << chunk;
        core::Ref<D> delegate;
        DelegateBridge::checkDelegate(L, -1, delegate);
        return delegate;
    }

    // The failure text of calling `invoke`, or "" when it succeeds; the stack must be left as found.
    template <class Invoke>
    std::string failureOf(Invoke&& invoke) {
        const int top = lua_gettop(L);
        std::string text;
        try {
            invoke();
        } catch (const core::Exception& failure) {
            text = failure.FullText();
        }
        // Reached after success and after a core::Exception alike, so a failing call that leaves
        // values behind is caught too. Other exception types pass through and fail the test.
        EXPECT_EQ(lua_gettop(L), top);
        return text;
    }
};

TEST_F(DelegateAdapterTest, ResultsAreReadWithTheResultKind) {
    EXPECT_EQ(delegateFor<Easing>("function() return 0.5 end")->Invoke(0, 1, 0, 0), 0.5f);
    // 1 / 4 + 2 * 3 = 6.25 comes out only if all four arguments arrive in order, and it is exact
    // in a float, so plain equality works.
    EXPECT_EQ(delegateFor<Easing>("function(t, d, a, p) return t / d + a * p end")->Invoke(1, 4, 2, 3),
              6.25f);
    EXPECT_EQ(delegateFor<Easing>("function() return 0.5, 'more', 3 end")->Invoke(0, 1, 0, 0), 0.5f);
    using Comparison = core::Delegate<int32_t(int32_t, int32_t)>;
    EXPECT_EQ(delegateFor<Comparison>("function(a, b) return a - b end")->Invoke(2, 5), -3);
    using Predicate = core::Delegate<bool(std::string)>;
    EXPECT_TRUE(delegateFor<Predicate>("function(s) return s == 'yes' end")->Invoke("yes"));
    using Namer = core::Delegate<std::string(int32_t)>;
    EXPECT_EQ(delegateFor<Namer>("function(i) return 'n' .. i end")->Invoke(3), "n3");

    auto probe = core::MakeRef<testing::Probe>(7);
    setGlobal("probe", [&] { TarvixObject::pushObject(L, probe.get()); });
    using Finder = core::Delegate<core::Ref<testing::Probe>()>;
    // Compares pointers: the very object that was pushed must come back, not a copy of it.
    EXPECT_EQ(delegateFor<Finder>("function() return probe end")->Invoke().get(), probe.get());
    EXPECT_EQ(lua_gettop(L), 0);
}

TEST_F(DelegateAdapterTest, AResultOfTheWrongKindFailsTheCaller) {
    auto text = delegateFor<Easing>("function() return 'text' end");
    EXPECT_THAT(failureOf([&] { text->Invoke(0, 1, 0, 0); }), HasSubstr("expect number, got string"));
    using Predicate = core::Delegate<bool()>;
    auto number = delegateFor<Predicate>("function() return 1 end");
    EXPECT_THAT(failureOf([&] { number->Invoke(); }), HasSubstr("expect boolean, got number"));
    using Finder = core::Delegate<core::Ref<testing::Probe>()>;
    auto table = delegateFor<Finder>("function() return {} end");
    EXPECT_THAT(failureOf([&] { table->Invoke(); }), HasSubstr("is not type of Probe"));
}

TEST_F(DelegateAdapterTest, AFailedCallWithAResultFailsTheCallerAfterTheReport) {
    auto broken = delegateFor<Easing>("function() error('easing broke') end");
    // The script error itself does not reach the caller. It is logged, the call leaves no value,
    // and reading the number then fails with "got no value".
    EXPECT_THAT(failureOf([&] { broken->Invoke(0, 1, 0, 0); }), HasSubstr("expect number, got no value"));
    // An assertion and not an expectation, because back() on an empty list would be undefined.
    ASSERT_FALSE(logged(Logger::Level::Error).empty());
    EXPECT_THAT(logged(Logger::Level::Error).back(), HasSubstr("easing broke"));
}

TEST_F(DelegateAdapterTest, AScriptErrorWithoutResultIsReportedAndTheNextCallRunsAgain) {
    state->doString("calls = 0");
    auto update =
        delegateFor<Action>("function() calls = calls + 1; if calls == 1 then error('first update') end end");
    // The first call raises its error after counting, yet nothing is thrown here, since there is
    // no result to read. The count of 2 further down shows that the delegate stays usable.
    EXPECT_EQ(failureOf([&] { update->Invoke(); }), "");
    EXPECT_EQ(failureOf([&] { update->Invoke(); }), "");
    EXPECT_EQ(run("return calls"), "2");
    ASSERT_EQ(logged(Logger::Level::Error).size(), 1u);
    EXPECT_THAT(logged(Logger::Level::Error).front(), HasSubstr("first update"));
}

TEST_F(DelegateAdapterTest, ArgumentsCrossWithTheirKinds) {
    using Many = core::Delegate<void(int32_t, std::string, bool, double, core::Ref<testing::Probe>)>;
    // table.concat accepts only strings and numbers, so the boolean goes through tostring and the
    // object is recorded by its type name.
    auto record = delegateFor<Many>(
        "function(i, s, b, d, p) got = table.concat({ i, s, tostring(b), d, type(p) }, ',') end");
    record->Invoke(3, "text", true, 2.5, core::MakeRef<testing::Probe>());
    EXPECT_EQ(run("return got"), "3,text,true,2.5,userdata");
    // A null reference must arrive as nil, not as a userdata around nothing.
    record->Invoke(-1, "", false, 0, nullptr);
    EXPECT_EQ(run("return got"), "-1,,false,0,nil");
}

TEST_F(DelegateAdapterTest, OffTheOwnerThreadNothingIsCalled) {
    state->doString("calls = 0");
    auto update = delegateFor<Action>("function() calls = calls + 1 end");
    std::string text;
    // The exception has to be caught inside the thread, since one that leaves a std::thread
    // function ends the program. failureOf() is no use here: it would read the script stack from
    // the worker.
    std::thread worker([&] {
        try {
            update->Invoke();
        } catch (const core::Exception& failure) {
            text = failure.Message();
        }
    });
    // The join also orders the worker's write to `text` before the read below.
    worker.join();
    EXPECT_EQ(text, "Can't access lua in bg thread");
    EXPECT_EQ(run("return calls"), "0");
}

TEST_F(DelegateAdapterTest, AClosedStateFailsTheCaller) {
    auto update = delegateFor<Action>("function() end");
    state->Close();
    std::string text;
    // Caught by hand, because failureOf() would read L again after the call, when the state is
    // already closed.
    try {
        update->Invoke();
    } catch (const core::Exception& failure) {
        text = failure.Message();
    }
    EXPECT_EQ(text, "TarvixState had been destroyed, can't used yet");
}

TEST_F(DelegateAdapterTest, TheSameFunctionServesOneDelegateType) {
    state->doString("function shared() return 1 end");
    // Must stay alive through the next call: while this delegate exists, the function is tied to
    // Action, and asking for another signature fails.
    core::Ref<Action> first = delegateFor<Action>("shared");
    ASSERT_TRUE(first);
    EXPECT_THAT(failureOf([&] { delegateFor<core::Delegate<int32_t()>>("shared"); }),
                HasSubstr("Unable to cast object of type"));
}

}  // namespace
}  // namespace tarvix::bridge
