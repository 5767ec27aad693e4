// Engine calls from a script running on a worker that owns the state for a while (the script load):
// they fail as script errors, while the framework's own classes and the value types still work.
#include <thread>

#include "server_fixture.hpp"

namespace tarvix::bridge::testing {
namespace {

using EngineThreadTest = ServerFixture;

TEST_F(EngineThreadTest, EngineCallsOffTheMainThreadFailAsScriptErrors) {
    ASSERT_TRUE(script("hero = Engine.GameObject('Hero')"));
    std::thread worker([this] {
        state->UpdateMainThreadId();
        expectCases({
            {"return Engine.GameObject.Find('Hero')",
             "error: Engine.GameObject.Find is an engine call and runs on the main thread only"},
            {"return Engine.GameObject('Other')", "error: Engine.GameObject.ctor is an engine call"},
            {"return hero.transform", "error: Engine.GameObject.transform is an engine call"},
            {"hero.name = 'Renamed'", "error: Engine.Object.name is an engine call"},
            {"return Engine.Time.frameCount", "error: Engine.Time.frameCount is an engine call"},
            {"Engine.Object.Destroy(hero)", "error: Engine.Object.Destroy is an engine call"},
            {"return Engine.Vector3(1, 2, 3).y", "2"},
            {"local l = ListInt() l:Add(4) return l:getItem(0)", "4"},
        });
    });
    worker.join();
    state->UpdateMainThreadId();
    expectCases({
        {"return Engine.GameObject.Find('Hero').name", "Hero"},
        {"return hero.transform.gameObject == hero", "true"},
    });
}

}  // namespace
}  // namespace tarvix::bridge::testing
