// Engine types are registered at start-up, in the engine module, before any code touches them.
#include <gtest/gtest.h>

#include <cstdlib>
#include <string>

#include "platform/core/Type.hpp"

namespace tarvix::engine::test {
namespace {

const char* const kEngineTypes[] = {
    "Engine.Object",
    "Engine.GameObject",
    "Engine.Component",
    "Engine.Behaviour",
    "Engine.ScriptBehaviour",
    "Engine.Transform",
    "Engine.Coroutine",
    "Engine.WaitForSeconds",
    "Engine.WaitForSecondsRealtime",
    "Engine.WaitForEndOfFrame",
    "Engine.AsyncOperation",
    "Engine.Scene",
    "Engine.TextAsset",
    "Engine.ObjectTemplate",
    "Engine.KeyCode",
    "Engine.LogType",
    "Engine.NetworkReachability",
};

// Exits 0 when every engine type is found by full name and carries the engine module; the names of
// the others are printed.
[[noreturn]] void LookUpEveryTypeAndExit() {
    bool allFound = true;
    for (const char* name : kEngineTypes) {
        const core::Type* type = core::TypeRegistry::Instance().FindByFullName(name);
        if (!type || type->UniqueName() != std::string(name) + ", Tarvix.Engine") {
            fprintf(stderr, "not registered at start: %s\n", name);
            allFound = false;
        }
    }
    std::exit(allFound ? 0 : 1);
}

// The check runs in a freshly started copy of this binary, where only start-up code has run.
TEST(EngineTypesDeathTest, FoundByFullNameAtStartUp) {
    GTEST_FLAG_SET(death_test_style, "threadsafe");
    EXPECT_EXIT(LookUpEveryTypeAndExit(), ::testing::ExitedWithCode(0), "");
}

}  // namespace
}  // namespace tarvix::engine::test
