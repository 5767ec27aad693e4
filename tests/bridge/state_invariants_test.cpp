// The invariant checks of debug and sanitizer builds: a broken stack or ownership rule aborts with
// its text instead of corrupting the script state.
#include <gtest/gtest.h>

#include <thread>

#include "bridge/marshal/ObjectCache.hpp"
#include "bridge/state/LuaStackGuard.hpp"
#include "state_fixture.hpp"

namespace tarvix::bridge::testing {
namespace {

#ifndef NDEBUG

using InvariantsDeathTest = StateFixture<>;

TEST_F(InvariantsDeathTest, GuardedCodeThatPopsBelowTheGuardAborts) {
    lua_pushinteger(L, 1);
    EXPECT_DEATH(
        {
            LuaStackGuard guard(L);
            lua_pop(L, 1);
        },
        "guarded code popped values it did not push");
    lua_settop(L, 0);
}

TEST_F(InvariantsDeathTest, ReachingTheObjectsOffTheOwnerThreadAborts) {
    EXPECT_DEATH(
        {
            std::thread other([this] { ObjectCache::get(L); });
            other.join();
        },
        "only the owner thread reaches a state's objects");
}

#endif

}  // namespace
}  // namespace tarvix::bridge::testing
