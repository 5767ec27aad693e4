// Script state ownership: the owner-thread rule, queued releases, ticks, the stack check and Close.
#include <gtest/gtest.h>

#include <thread>

#include "bridge/state/MainState.hpp"
#include "bridge/state/TarvixSvrComponent.hpp"
#include "platform/core/Exception.hpp"
#include "platform/engine/FrameLoop.hpp"
#include "platform/engine/GameObject.hpp"
#include "state_fixture.hpp"

namespace tarvix::bridge {
namespace {

using OwnerTest = testing::StateFixture<>;

// The message of the core::Exception `action` throws, or "" when it throws none.
template <class Action>
std::string failureOf(Action&& action) {
    // Only core::Exception becomes text. Another exception type would pass through, and on a
    // worker thread it would end the process.
    try {
        action();
    } catch (const core::Exception& failure) {
        return failure.Message();
    }
    return "";
}

template <class Action>
void onWorker(Action&& action) {
    // Joining before the return keeps the locals captured by reference alive and lets the test
    // read them without a lock.
    std::thread worker(std::forward<Action>(action));
    worker.join();
}

bool referenceHeld(lua_State* L, int reference) {
    lua_rawgeti(L, LUA_REGISTRYINDEX, reference);
    bool held = lua_isstring(L, -1);
    lua_pop(L, 1);
    return held;
}

TEST_F(OwnerTest, ForeignThreadsCannotReachTheNativeState) {
    std::string failure;
    // It starts as true so that the check below passes only if the worker really stored false.
    bool owner = true;
    onWorker([&] {
        owner = state->isMainThread();
        failure = failureOf([&] { state->L(); });
    });
    EXPECT_FALSE(owner);
    EXPECT_EQ(failure, "Can't access lua in bg thread");
    // Comparing the whole vector proves that the failure is logged exactly once besides being
    // thrown, and that isMainThread logs no error.
    EXPECT_EQ(logged(Logger::Level::Error), std::vector<std::string>{"Can't access lua in bg thread"});
    EXPECT_TRUE(state->isMainThread());
}

TEST_F(OwnerTest, OwnershipMovesWithUpdateMainThreadId) {
    std::string result;
    onWorker([&] {
        // Ownership belongs to one thread at a time: once the worker claims it, the test thread is
        // the foreign one and must claim it back before running script again.
        state->UpdateMainThreadId();
        result = state->doString("return 'worker ran'").Text();
    });
    EXPECT_EQ(result, "worker ran");
    EXPECT_EQ(failureOf([&] { state->L(); }), "Can't access lua in bg thread");
    state->UpdateMainThreadId();
    EXPECT_EQ(state->doString("return 'back'").Text(), "back");
}

TEST_F(OwnerTest, ReleaseQueuedOnAWorkerWaitsForTheOwnersTick) {
    lua_pushstring(L, "held");
    int reference = luaL_ref(L, LUA_REGISTRYINDEX);
    onWorker([&] {
        // A release from a worker is only queued, because the registry belongs to the owner. It
        // takes effect in the owner's next tick.
        state->gcRef(reference);
        state->tick();  // not the owner: does nothing
    });
    EXPECT_TRUE(referenceHeld(L, reference));
    state->tick();
    EXPECT_FALSE(referenceHeld(L, reference));
}

TEST_F(OwnerTest, TickRunsOnlyOnceStarted) {
    lua_pushstring(L, "held");
    int reference = luaL_ref(L, LUA_REGISTRYINDEX);
    state->gcRef(reference);
    // Before startTick a frame does not reach the state, so the queued release stays pending.
    engine::FrameLoop::Step();
    EXPECT_TRUE(referenceHeld(L, reference));
    state->startTick();
    engine::FrameLoop::Step();
    EXPECT_FALSE(referenceHeld(L, reference));
}

TEST_F(OwnerTest, TickAdvancesTheTimerHookOnce) {
    int advances = 0;
    // The hooks are reached through the class and not through this state, and the lambda refers to
    // a local. It must be cleared before the test returns, or a later tick would write to a dead
    // variable.
    TarvixState::hooks().advanceTimer = [&](float) { ++advances; };
    state->tick();
    TarvixState::hooks().advanceTimer = nullptr;
    EXPECT_EQ(advances, 1);
}

TEST_F(OwnerTest, SecondCloseFailsWithTheDestroyedText) {
    state->Close();
    EXPECT_EQ(failureOf([&] { state->L(); }), "TarvixState had been destroyed, can't used yet");
    EXPECT_EQ(failureOf([&] { state->Close(); }), "TarvixState had been destroyed, can't used yet");
    EXPECT_EQ(engine::GameObject::Find("LuaSvrProxy"), nullptr);
    // Unlike L() and a second Close, tick on a closed state returns quietly.
    EXPECT_NO_THROW(state->tick());
}

using MainStateTest = testing::StateFixture<MainState>;

TEST_F(MainStateTest, EveryChangeOfTheStackHeightIsLoggedOnce) {
    // Four calls give two log lines. Height 0 is the silent start, the push to 1 is logged, the
    // repeat at 1 is not, and the pop back to 0 is logged again with "no value" because nothing is
    // left on top.
    state->checkTop();
    lua_pushnumber(L, 1);
    state->checkTop();
    state->checkTop();
    lua_pop(L, 1);
    state->checkTop();
    std::vector<std::string> errors = logged(Logger::Level::Error);
    ASSERT_EQ(errors.size(), 2u);
    EXPECT_EQ(errors[0],
              "SomonUpdatee function not remove temp value(number) from lua stack. You should fix it.");
    EXPECT_EQ(errors[1],
              "SomonUpdatee function not remove temp value(no value) from lua stack. You should fix it.");
}

TEST_F(MainStateTest, TickAdvancesTheTimerHookTwice) {
    int advances = 0;
    TarvixState::hooks().advanceTimer = [&](float) { ++advances; };
    state->startTick();
    engine::FrameLoop::Step();
    TarvixState::hooks().advanceTimer = nullptr;
    // One frame of a started MainState advances the hook twice, where a single tick of the plain
    // state does so once.
    EXPECT_EQ(advances, 2);
}

}  // namespace
}  // namespace tarvix::bridge
