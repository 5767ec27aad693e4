// The stepped binding: progress reports, the frames that pass between them, and failing binders.
#include <lua.hpp>

#include "bridge/server/BindCustom.hpp"
#include "bridge/server/BinderLists.hpp"
#include "bridge/state/TarvixSvrComponent.hpp"
#include "platform/core/Exception.hpp"
#include "platform/engine/Time.hpp"
#include "server_fixture.hpp"

namespace tarvix::bridge::testing {
namespace {

std::vector<int64_t> g_bindFrames;  // the frame in which each registration function ran
size_t g_count = 0;                 // registration functions in the list under test

void recordFrame(lua_State*) { g_bindFrames.push_back(engine::Time::FrameCount()); }
std::vector<RegisterFunction> recordingList() { return std::vector<RegisterFunction>(g_count, &recordFrame); }
const BinderList kRecording[] = {{"Recording", {0}, &recordingList}};

class ServerProgressTest : public ServerFixture {
protected:
    struct Report {
        int32_t percent;
        int64_t frame;
    };

    // Runs a binding of `count` functions on the server's proxy with a progress callback until it
    // ends.
    std::vector<Report> bind(size_t count) {
        g_count = count;
        g_bindFrames.clear();
        std::vector<Report> reports;
        auto routine = core::MakeRef<BindRoutine>(
            L, kRecording,
            [&](int32_t percent) {
                reports.push_back({percent, engine::Time::FrameCount()});
            },
            [&] { completed = true; });
        state->proxyComponent()->StartCoroutine(routine);
        for (int i = 0; i < 100 && !routine->finished(); ++i) frames(1);
        EXPECT_TRUE(routine->finished());
        return reports;
    }

    static std::vector<int32_t> percents(const std::vector<Report>& reports) {
        std::vector<int32_t> values;
        for (const Report& report : reports) values.push_back(report.percent);
        return values;
    }

    bool completed = false;
};

TEST_F(ServerProgressTest, TwoHundredFunctionsReportEveryMultipleOfFiveWithAFrameAfterEach) {
    const std::vector<Report> reports = bind(200);
    std::vector<int32_t> expected = {0, 2};
    for (int32_t p = 5; p <= 95; p += 5) expected.push_back(p);
    expected.push_back(100);
    EXPECT_EQ(percents(reports), expected);
    EXPECT_TRUE(completed);
    ASSERT_EQ(g_bindFrames.size(), 200u);
    // One frame passes after each of the 19 multiples of 5, and only then.
    EXPECT_EQ(g_bindFrames.back() - g_bindFrames.front(), 19);
    for (size_t i = 2; i + 1 < reports.size(); ++i) EXPECT_EQ(reports[i + 1].frame, reports[i].frame + 1);
}

TEST_F(ServerProgressTest, FiftyFunctionsSkipTheMultiplesThatTheirStepsJumpOver) {
    EXPECT_EQ(percents(bind(50)), (std::vector<int32_t>{0, 2, 5, 15, 25, 35, 45, 60, 70, 80, 90, 100}));
    EXPECT_EQ(g_bindFrames.back() - g_bindFrames.front(), 9);
}

TEST_F(ServerProgressTest, OneFunctionReportsZeroTwoAndHundredWithinOneStep) {
    const std::vector<Report> reports = bind(1);
    EXPECT_EQ(percents(reports), (std::vector<int32_t>{0, 2, 100}));
    EXPECT_EQ(reports.front().frame, reports.back().frame);
    EXPECT_TRUE(completed);
}

void failingBinder(lua_State* L) {
    lua_pushnumber(L, 1);  // left behind half-way
    throw core::Exception(core::ExceptionKind::InvalidOperation, "no such engine type");
}

// A binder whose script-side step raises a script error instead.
void raisingBinder(lua_State* L) {
    lua_pushnumber(L, 1);
    luaL_error(L, "no table for the type");
}

class FailingSlot : public ::testing::Test {
protected:
    void SetUp() override {
        engine::FrameLoop::Reset();
        Logger::LogAction = [this](Logger::Level level, const std::string& text) {
            if (level == Logger::Level::Error) errors.push_back(text);
        };
    }
    void TearDown() override {
        BindCustom::fill("Util", nullptr);
        Logger::LogAction = nullptr;
        engine::FrameLoop::Reset();
    }
    std::vector<std::string> errors;
};

TEST_F(FailingSlot, InitLogsTheBinderReportsTheFailureAndStopsThere) {
    struct Case {
        RegisterFunction binder;
        const char* failure;
    };
    for (const Case& c : {Case{&failingBinder, "InvalidOperationException: no such engine type"},
                          Case{&raisingBinder, "LuaException: no table for the type"}}) {
        BindCustom::fill("Util", c.binder);
        errors.clear();
        TarvixSvr server;
        bool completed = false;
        EXPECT_FALSE(server.init(
            nullptr, [&] { completed = true; }, LSF_EXTLIB));
        // Util comes after the engine lists, the tweening list and the two lists of BindCustom in
        // front of it.
        const std::string expected =
            "binder " +
            std::to_string(BindEngine::GetBindList().size() + BindEngineUI::GetBindList().size() +
                           BindDll::GetBindList().size() + 2) +
            " (Util) failed: " + c.failure;
        EXPECT_EQ(server.failure(), expected);
        EXPECT_THAT(errors, ::testing::ElementsAre(expected));
        EXPECT_TRUE(server.initFinished());
        EXPECT_FALSE(completed);
        lua_State* L = TarvixSvr::luaState()->L();
        EXPECT_EQ(lua_gettop(L), 0);
        // Nothing after the failing binder ran: no later list entry, no bridge library.
        for (const char* global : {"ListData", "LuaTimer", "uCoroutine"}) {
            lua_getglobal(L, global);
            EXPECT_TRUE(lua_isnil(L, -1)) << global;
            lua_pop(L, 1);
        }
        // The state is still sound.
        EXPECT_EQ(TarvixSvr::luaState()->doString("return 'after ' .. 1").Text(), "after 1");
    }
}

}  // namespace
}  // namespace tarvix::bridge::testing
