// The script host's start: the load on a pool worker, "Main" once whichever completion comes last,
// the failures that stop the boot, and the state's owner during the load.
#include <atomic>

#include "host_fixture.hpp"
#include "platform/core/Convert.hpp"
#include "platform/engine/Time.hpp"

namespace tarvix::script_api {
namespace {

using HostStart = testing::HostFixture;
using testing::HostBoot;

// Each test writes its own Main.lua into the package, takes a boot through Setup, InitStart and
// MainLoadingFinished, and steps frames until the load has ended. The outcome is then read from
// the boot's state and failure text, the script's globals and the log. The script body runs on a
// worker while the test thread steps frames, so a test that needs a fixed order between the two
// polls or exchanges flags. Tests with several rounds call SetUp and TearDown themselves, so that
// one round leaves nothing to the next.
constexpr const char* kCountingMain = R"(
    loadedOn = 'worker'
    mainCalls = 0
    function Main() mainCalls = mainCalls + 1 end
    function Update(t, dt) updateTimes = tostring(t == Engine.Time.unscaledTime) .. ' ' .. dt end
)";

TEST_F(HostStart, MainRunsOnceWhicheverCompletionComesLast) {
    for (bool mainLoadingFirst : {true, false}) {
        // The framework has already run SetUp once for this test, so the fixture must stand a
        // repeated call here and a repeated TearDown at the end.
        SetUp();
        packageScript("Main.lua", kCountingMain);
        HostBoot boot;
        boot.Setup();
        boot.InitStart();
        if (mainLoadingFirst) boot.MainLoadingFinished();
        if (!mainLoadingFirst) {
            // The sleep gives the worker time to finish, and 20000 rounds of 1 ms bound the wait
            // at a little over twenty seconds.
            for (int i = 0; i < 20000 && !boot.scriptLoadFinished(); ++i) {
                frames(1);
                std::this_thread::sleep_for(std::chrono::milliseconds(1));
            }
            // The script side is done, yet further frames must leave the boot in Loading until the
            // other completion arrives.
            frames(3);
            EXPECT_EQ(boot.state(), HostBoot::State::Loading);
            boot.MainLoadingFinished();
        }
        ASSERT_TRUE(framesUntilLoaded(boot)) << mainLoadingFirst;
        EXPECT_EQ(boot.state(), HostBoot::State::Started) << boot.failure();
        EXPECT_EQ(global("mainCalls"), "1");
        // Main was counted once already; more frames would show a second call as "2".
        frames(2);
        EXPECT_EQ(global("mainCalls"), "1");
        EXPECT_EQ(global("updateTimes"), "true 0.015625");  // the unscaled time and frame time
        EXPECT_THAT(logged(engine::LogType::Log), ::testing::Contains("lua OnStart"));
        TearDown();
    }
}

TEST_F(HostStart, TheLoadIsQueuedOnceInTheFrameAfterTheBinding) {
    packageScript("Main.lua", kCountingMain);
    HostBoot boot;
    boot.Setup();
    boot.InitStart();
    boot.MainLoadingFinished();
    ASSERT_TRUE(framesUntilLoaded(boot));
    // Five frames past the load give a repeated start the chance to log its line again.
    frames(5);
    const std::vector<std::string> lines = logged(engine::LogType::Log);
    EXPECT_EQ(std::count(lines.begin(), lines.end(), "lua OnStart"), 1);
    // These lines are only looked for, so their order and number are not checked.
    for (const char* line : {"lua OnStart 2", "lua OnStart 4", "lua OnStart 5", "lua OnStart 6"})
        EXPECT_NE(std::find(lines.begin(), lines.end(), line), lines.end()) << line;
}

TEST_F(HostStart, FailuresStopTheBootWithTheirReason) {
    struct Case {
        const char* main;     // the package's Main.lua, or null for none
        const char* failure;  // part of the boot's failure text
    };
    // The cases cover a compile error, an error in the script body, a failing lower-case main
    // beside a good Main, no Main at all, no script file, and an Update that is a number.
    for (const Case& c : std::initializer_list<Case>{
             {"function Main( end", "Main.lua does not compile"},
             {"error('broken at load')", "Main.lua failed while running"},
             {"function main() error('x') end function Main() end", "the script global main failed"},
             {"x = 1", "did not start"},
             {nullptr, "did not start"},
             {"function Main() end Update = 5", "did not start"},
         }) {
        SetUp();
        if (c.main) packageScript("Main.lua", c.main);
        HostBoot boot;
        boot.Setup();
        boot.InitStart();
        boot.MainLoadingFinished();
        // A failed boot also counts as loaded here; the state checked next tells success from
        // failure.
        ASSERT_TRUE(framesUntilLoaded(boot)) << (c.main ? c.main : "(none)");
        EXPECT_EQ(boot.state(), HostBoot::State::Failed) << (c.main ? c.main : "(none)");
        EXPECT_THAT(boot.failure(), ::testing::HasSubstr(c.failure));
        // OnFinish ran: the main thread owns the state again.
        EXPECT_NO_THROW(state().L());
        if (!c.main) {
            EXPECT_THAT(logged(engine::LogType::Error),
                        ::testing::Contains(::testing::HasSubstr("Can't find Main.lua")));
        }
        TearDown();
    }
}

// The two flags form a handshake: the worker raises the first once it is inside the load, the test
// thread raises the second once it has tried the state. They are atomic because both threads touch
// them.
std::atomic<bool> g_loadWaiting{false};
std::atomic<bool> g_mainTried{false};

// Called by Main.lua on the worker: waits (bounded) until the main thread has tried the state.
int waitForMainThread(lua_State*) {
    g_loadWaiting = true;
    // About ten seconds at most, so a test that stops early does not leave the worker waiting for
    // good.
    for (int i = 0; i < 10000 && !g_mainTried; ++i) std::this_thread::sleep_for(std::chrono::milliseconds(1));
    return 0;
}

TEST_F(HostStart, TheMainThreadCannotTouchTheStateDuringTheLoad) {
    // The flags are globals and outlive the test, so a repeated run in one process would otherwise
    // start with both raised.
    g_loadWaiting = false;
    g_mainTried = false;
    packageScript("Main.lua", "waitForMainThread() function Main() end");
    HostBoot boot;
    boot.Setup();
    boot.InitStart();
    // Registered before any frame is stepped after InitStart, while this thread can still use the
    // state; Main.lua calls the function as soon as it is loaded.
    lua_register(state().L(), "waitForMainThread", &waitForMainThread);
    for (int i = 0; i < 10000 && !g_loadWaiting; ++i) {
        frames(1);
        std::this_thread::sleep_for(std::chrono::milliseconds(1));
    }
    ASSERT_TRUE(g_loadWaiting);
    try {
        lua().LuaGC();
        ADD_FAILURE() << "the collection ran off the owner thread";
    } catch (const core::Exception& failure) {
        EXPECT_THAT(failure.Message(), ::testing::HasSubstr("Can't access lua in bg thread"));
    }
    // Must come before the wait for the load, or the worker would sit in its function until the
    // bound runs out.
    g_mainTried = true;
    boot.MainLoadingFinished();
    ASSERT_TRUE(framesUntilLoaded(boot));
    EXPECT_EQ(boot.state(), HostBoot::State::Started);
    EXPECT_NO_THROW(lua().LuaGC());
}

}  // namespace
}  // namespace tarvix::script_api
