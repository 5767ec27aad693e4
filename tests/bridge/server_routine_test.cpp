// Scripts asking a component to run a script function or a framework routine as a frame-stepped routine.
#include "bridge/state/TarvixSvrComponent.hpp"
#include "platform/engine/GameObject.hpp"
#include "server_fixture.hpp"
#include "threads_fixture.hpp"

namespace tarvix::bridge::testing {
namespace {

// A component of no type of its own: scripts see it as a ScriptBehaviour.
class PlainBehaviour final : public engine::ScriptBehaviour {};

// Two components: `component`, a plain ScriptBehaviour reached through its class's wrapper, and
// `proxy`, the server's own component, reached through the reflection fallback.
class ServerRoutineTest : public ServerFixture {
protected:
    void SetUp() override {
        ServerFixture::SetUp();
        holder = core::MakeRef<engine::GameObject>("Holder");
        setGlobal("component", holder->AddComponent<PlainBehaviour>().get());
        setGlobal("proxy", state->proxyComponent());
    }

    void setGlobal(const char* name, engine::EngineObject* object) {
        TarvixObject::pushValue(L, object);
        lua_setglobal(L, name);
    }

    core::Ref<engine::GameObject> holder;
};

TEST_F(ServerRoutineTest, AScriptFunctionYieldsOnSecondsAndFrames) {
    ASSERT_TRUE(script(R"(
        trail = ''
        routine = component:StartCoroutine(function()
            trail = trail .. 'a'
            coroutine.yield(Engine.WaitForSeconds(0.05))
            trail = trail .. 'b'
            coroutine.yield(nil)
            trail = trail .. 'c'
        end)
    )"));
    std::vector<std::string> trails;
    for (int frame = 0; frame < 6; ++frame) {
        trails.push_back(run("return trail .. ' ' .. tostring(routine.isFinished)"));
        frames(1);
    }
    // 1/64 s a frame: the fourth frame passes 0.05 s, the next one the frame wait.
    EXPECT_THAT(trails,
                ::testing::ElementsAre("a false", "a false", "a false", "a false", "ab false", "abc true"));
}

TEST_F(ServerRoutineTest, AFunctionThatReturnsAtOnceEndsInItsFirstStep) {
    expectCases({
        {"local r = component:StartCoroutine(function() ran = true end) "
         "return tostring(ran) .. ' ' .. tostring(r.isFinished)",
         "true true"},
        {"local r = proxy:StartCoroutine(function() viaProxy = true end) "
         "return tostring(viaProxy) .. ' ' .. tostring(r.isFinished)",
         "true true"},
        {"return component:StartCoroutine(42)", "error: No matched override function StartCoroutine to call"},
        {"return component:StartCoroutine(nil)", "error: NullReferenceException"},
    });
    EXPECT_EQ(run("return component:StartCoroutine(function() error('broken') end).isFinished"), "true");
    const std::vector<std::string> errors = logged(Logger::Level::Error);
    ASSERT_EQ(errors.size(), 1u);
    EXPECT_THAT(errors[0], ::testing::HasSubstr("broken"));
}

TEST_F(ServerRoutineTest, AFrameworkRoutineRunsAsItIs) {
    for (const char* owner : {"component", "proxy"}) {
        SCOPED_TRACE(owner);
        auto routine = core::MakeRef<FramesRoutine>(2);
        TarvixObject::pushObject(L, routine.get());
        lua_setglobal(L, "framesRoutine");
        ASSERT_TRUE(script(std::string("started = ") + owner + ":StartCoroutine(framesRoutine)"));
        EXPECT_EQ(routine->steps, 1);
        frames(2);
        EXPECT_EQ(routine->steps, 3);
        EXPECT_EQ(run("return started.isFinished"), "true");
    }
}

}  // namespace
}  // namespace tarvix::bridge::testing
