// The timer manager: per-frame script lists, global handlers, the script timer and one-second targets.
#include "shell/timers/TimerManager.hpp"
#include "shell_fixture.hpp"

namespace tarvix::shell::testing {
namespace {

// Runs script functions and native targets through the timer manager, frame by frame, and checks
// which ran and in what order. Each function made by the Lua helper `f` appends its tag to the
// global table `calls`; the tests step some frames and then read the table back as one joined
// string. The manager sits on "GameManager", so frames() drives it, and with frames of 1/64 s, 64
// of them make one second.
class TimersTest : public ScriptFixture {
protected:
    void SetUp() override {
        ScriptFixture::SetUp();
        timers = engine::GameObject::Find("GameManager")->AddComponent<TimerManager>().get();
        ASSERT_TRUE(script("calls = {} function f(tag) return function() calls[#calls + 1] = tag end end"));
    }
    // The function passes through the global `last` because getFunction looks it up by name. The
    // next call overwrites that global, but earlier handles keep their own function.
    core::Ref<bridge::LuaFunction> function(const std::string& tag) {
        EXPECT_TRUE(script("last = f('" + tag + "')"));
        return state->getFunction("last");
    }
    // The calls of the last frames, joined, then cleared.
    std::string calls() {
        std::string joined;
        EXPECT_TRUE(script("joined = table.concat(calls, ',') calls = {}"));
        return global("joined");
    }
    TimerManager* timers = nullptr;
};

TEST_F(TimersTest, FrameLimitedAndLoopingEntries) {
    struct Case {
        int32_t frames;
        std::string expected;  // calls over four frames
    };
    // A positive count limits the calls, so 3 gives three calls in four frames, while 0 and
    // negative counts run every frame until removed.
    for (const Case& c : std::vector<Case>{{3, "a,a,a"}, {1, "a"}, {0, "a,a,a,a"}, {-5, "a,a,a,a"}}) {
        timers->AddLuaUpdateEvent(7, function("a"), c.frames);
        frames(4);
        EXPECT_EQ(calls(), c.expected) << "nNextFrame " << c.frames;
        // For the limited cases the entry has already run out, so this also shows that removing an
        // id with no entry is harmless.
        timers->RemoveLuaUpdateEvent(7);
        // Removal only marks the entry; the next frame sweeps it out, and the count is checked
        // after that.
        frames(1);
        calls();
        EXPECT_EQ(timers->UpdateEntryCount(), 0u);
    }
}

TEST_F(TimersTest, RemovalMarksTheLastEntryOfTheId) {
    timers->AddLuaUpdateEvent(7, function("first"), 0);
    // A second entry with the same id is kept beside the first and does not replace it.
    timers->AddLuaUpdateEvent(7, function("second"), 0);
    frames(1);
    EXPECT_EQ(calls(), "first,second");
    timers->RemoveLuaUpdateEvent(7);
    // A marked entry stays the last of its id until a sweep, so a repeated removal in the same
    // frame does not reach the first entry.
    timers->RemoveLuaUpdateEvent(7);  // the same entry again
    frames(1);
    EXPECT_EQ(calls(), "first");
    timers->RemoveLuaUpdateEvent(7);  // now the first one
    frames(1);
    EXPECT_EQ(calls(), "");
    // An id that was never added is ignored.
    timers->RemoveLuaUpdateEvent(99);
}

// Removals by id keep finding the right entry after sweeps have moved the others.
TEST_F(TimersTest, RemovalByIdFollowsEntriesMovedByASweep) {
    // The digit in the tag is the id, so "b2" gets id 2, and c3 and e3 share id 3.
    for (const char* tag : {"a1", "b2", "c3", "d4", "e3"})
        timers->AddLuaUpdateEvent(tag[1] - '0', function(tag), 0);
    timers->RemoveLuaUpdateEvent(2);
    timers->RemoveLuaUpdateEvent(4);
    frames(1);
    EXPECT_EQ(calls(), "a1,c3,e3");
    timers->AddLuaUpdateEvent(5, function("f5"), 0);
    timers->AddLuaUpdateEvent(3, function("g3"), 0);
    // Id 3 now belongs to c3, e3 and g3. The mark goes to g3, added last, which therefore never
    // runs.
    timers->RemoveLuaUpdateEvent(3);
    timers->RemoveLuaUpdateEvent(1);
    frames(1);
    EXPECT_EQ(calls(), "c3,e3,f5");
    timers->RemoveLuaUpdateEvent(3);
    timers->AddLuaUpdateEvent(3, function("h3"), 0);
    frames(1);
    EXPECT_EQ(calls(), "c3,f5,h3") << "the mark went to e3, the last with the id when it was made";
    // Removes id 3 twice and then id 5.
    for (int i = 0; i < 3; ++i) timers->RemoveLuaUpdateEvent(i < 2 ? 3 : 5);
    frames(1);
    EXPECT_EQ(calls(), "c3") << "two marks of id 3 in one frame: the same entry, h3";
}

TEST_F(TimersTest, EntriesChangedDuringTheWalk) {
    // Gives the scripts the manager as `tm`, so that entries can add and remove entries while the
    // walk is under way.
    state->setValue("tm", core::Var(static_cast<core::Object*>(timers)));
    ASSERT_TRUE(script(R"(
        self_remove = function() calls[#calls + 1] = 'self' tm:RemoveLuaUpdateEvent(1) end
        adder = function() calls[#calls + 1] = 'adder' tm:AddLuaUpdateEvent(3, f('added'), 1) tm:RemoveLuaUpdateEvent(2) end
        tm:AddLuaUpdateEvent(1, self_remove, 0)
        tm:AddLuaUpdateEvent(2, adder, 0)
    )"));
    frames(1);
    EXPECT_EQ(calls(), "self,adder,added") << "an entry added during the walk runs in the same frame";
    // The first two entries marked themselves and the added one used up its single frame, so the
    // sweep of this same frame leaves none.
    EXPECT_EQ(timers->UpdateEntryCount(), 0u);
}

TEST_F(TimersTest, LateEntriesAndGlobalHandlers) {
    timers->AddLuaLateUpdateEvent(4, function("late"));
    timers->OnLuaUpdateHandle = function("global");
    timers->OnLuaLateUpdateHandle = function("globalLate");
    frames(1);
    EXPECT_EQ(calls(), "late") << "the global handlers wait for their flags";
    timers->bStartLuaUpdate = true;
    timers->bStartLuaLateUpdate = true;
    frames(2);
    // Within a frame the global update handler comes first, then the global late handler, then the
    // late entries added by id.
    EXPECT_EQ(calls(), "global,globalLate,late,global,globalLate,late");
    timers->RemoveLuaLateUpdateEvent(4);
    frames(1);
    EXPECT_EQ(calls(), "global,globalLate");
}

TEST_F(TimersTest, RemovedEntriesReleaseTheirFunction) {
    core::Ref<bridge::LuaFunction> handle = function("a");
    timers->AddLuaUpdateEvent(1, handle, 1);
    frames(2);
    // The manager disposes the handle it was given once the entry has run out, so the caller's
    // reference no longer leads to a usable function.
    EXPECT_TRUE(handle->IsDisposed());
}

// Entries that cannot run (a script error, a handle whose value is no function, a disposed handle)
// are reported one by one; the entries after them run and the state's stack ends every frame where
// it began.
TEST_F(TimersTest, FailingEntriesLeaveTheStackAndTheWalkGoesOn) {
    lua_State* L = state->L();
    ASSERT_TRUE(script("broken = function() calls[#calls + 1] = 'broken' error('broken entry') end"));
    lua_newtable(L);
    // luaL_ref pops the new table and keeps it in the registry, so the handle refers to a table
    // and the stack is back where it was.
    const auto notAFunction = core::MakeRef<bridge::LuaFunction>(L, luaL_ref(L, LUA_REGISTRYINDEX));
    core::Ref<bridge::LuaFunction> disposed = function("disposed");
    disposed->Dispose();
    timers->AddLuaUpdateEvent(1, state->getFunction("broken"), 0);
    timers->AddLuaUpdateEvent(2, notAFunction, 0);
    timers->AddLuaUpdateEvent(3, disposed, 0);
    timers->AddLuaUpdateEvent(4, function("after"), 0);
    timers->AddLuaLateUpdateEvent(5, notAFunction);
    timers->AddLuaLateUpdateEvent(6, function("late"));
    // Taken after all entries are added, so a difference can only come from the frames.
    const int top = lua_gettop(L);
    for (int frame = 0; frame < 3; ++frame) {
        frames(1);
        EXPECT_EQ(lua_gettop(L), top) << "frame " << frame;
    }
    // `broken` records its tag before it raises the error, so it shows up in each frame; entries
    // 2, 3 and 5 add nothing.
    EXPECT_EQ(calls(), "broken,after,late,broken,after,late,broken,after,late");
}

TEST_F(TimersTest, ScriptTimerRestartReplacesTheEarlierOne) {
    core::Ref<bridge::LuaFunction> first = function("first");
    timers->StartLuaTimer(0.25f, first);
    frames(1);
    EXPECT_EQ(calls(), "first") << "due at once";
    timers->StartLuaTimer(0.25f, function("second"));
    EXPECT_TRUE(first->IsDisposed());
    // Calls are due 0, 0.25 and 0.5 s after the restart, and all three fall within these 32
    // frames. A surviving first timer would mix its own tag in.
    frames(32);  // half a second
    EXPECT_EQ(calls(), "second,second,second") << "only the new function, on one schedule";
    timers->StopLuaTimer();
    frames(32);
    EXPECT_EQ(calls(), "");
}

TEST_F(TimersTest, AFailingScriptTimerIsReportedAndStaysScheduled) {
    ASSERT_TRUE(script("bad = function() calls[#calls + 1] = 'bad' error('broken timer') end"));
    timers->StartLuaTimer(1.0f / 64, state->getFunction("bad"));
    frames(3);
    // The interval is one frame, so three calls in three frames show that the error did not cancel
    // the schedule.
    EXPECT_EQ(calls(), "bad,bad,bad");
}

TEST_F(TimersTest, AScriptTimerThatStopsItselfDuringItsCall) {
    lua_State* L = state->L();
    // The manager travels as an upvalue because a Lua C function must be a plain function pointer,
    // which a lambda with captures cannot become.
    lua_pushlightuserdata(L, timers);
    lua_pushcclosure(
        L,
        [](lua_State* S) -> int {
            static_cast<TimerManager*>(lua_touserdata(S, lua_upvalueindex(1)))->StopLuaTimer();
            return 0;
        },
        1);
    lua_setglobal(L, "stopTimer");
    ASSERT_TRUE(script("once = function() calls[#calls + 1] = 'once' stopTimer() end"));
    timers->StartLuaTimer(1.0f / 64, state->getFunction("once"));
    // The timer is stopped while its own function is still running; that call has to end normally
    // and no other may follow.
    frames(3);
    EXPECT_EQ(calls(), "once");
}

// A one-second target that counts its calls.
class CountingTarget final : public engine::ScriptBehaviour, public ITimerBehaviour {
    TARVIX_OBJECT(CountingTarget)

public:
    void TimerUpdate() override { ++calls; }
    int calls = 0;
};
TARVIX_DEFINE_TYPE(CountingTarget, "CountingTarget", engine::ScriptBehaviour)

TEST_F(TimersTest, OneSecondTargetsStopResumeAndRemove) {
    auto* target = engine::GameObject::Find("GameManager")->AddComponent<CountingTarget>().get();
    auto info = core::MakeRef<TimerInfo>("Counting", target);
    timers->AddTimerEvent(info);
    // Adding the same info again has no effect, or the target would be called twice per cycle.
    timers->AddTimerEvent(info);
    EXPECT_EQ(timers->TimerEventCount(), 1u);
    frames(1);  // the timer starts: the first cycle is due at once
    EXPECT_EQ(target->calls, 1);
    timers->StopTimerEvent(info.get());
    // Two whole cycles pass while the target is stopped.
    frames(64 * 2);
    EXPECT_EQ(target->calls, 1);
    timers->ResumeTimerEvent(info.get());
    frames(64);
    EXPECT_EQ(target->calls, 2);
    // `tick` follows the calls made, not the time: the cycles missed while stopped would have
    // brought it to 4.
    EXPECT_EQ(info->tick, 2);
    timers->RemoveTimerEvent(info.get());
    frames(64);
    EXPECT_EQ(target->calls, 2);
    EXPECT_EQ(timers->TimerEventCount(), 0u);
    timers->RemoveTimerEvent(nullptr);
    // The manager is a component but no ITimerBehaviour, so the constructor refuses it.
    EXPECT_THROW(TimerInfo("x", timers), core::Exception) << "a target must be a timer behaviour";
}

}  // namespace
}  // namespace tarvix::shell::testing
