// TweenUtil and the facade's tween members from a real script state.
#include "tween_util_fixture.hpp"

namespace tarvix::ui {
namespace {

using TweenUtilScript = testing::TweenUtilFixture;

// The tween lasts one second, which is 64 frames of 1/64 s for only eleven integers, so values may
// repeat in `seen` but must not skip or fall. The six frames beyond the end would expose a late
// update or a second completion: `ends` must hold one entry, and `kinds` exactly 64.
TEST_F(TweenUtilScript, ToByIntReportsEveryIntegerAndTheEndOnce) {
    ASSERT_TRUE(script(R"(
        seen, ends, kinds = {}, {}, {}
        t = TweenUtil.ToByInt(0, 10, 1, function(v) seen[#seen + 1] = v end,
                              function(v) ends[#ends + 1] = v end)
        -- To takes numbers as integers: no fraction ever reaches its function.
        TweenUtil.To(0, 1, 1, function(v) kinds[#kinds + 1] = v end, nil)
    )"));
    frames(70);
    expectCases({
        {"local all = {} for _, v in ipairs(seen) do all[v] = true end "
         "for i = 0, 10 do if not all[i] then return i end end return 'all'",
         "all"},
        {"for i = 2, #seen do if seen[i] < seen[i - 1] or seen[i] % 1 ~= 0 then return i end end "
         "return seen[#seen]",
         "10"},
        {"return #ends .. ':' .. ends[1]", "1:10"},
        {"for _, v in ipairs(kinds) do if v ~= 0 and v ~= 1 then return v end end return #kinds", "64"},
        {"return TweenUtil.IsActive(t)", "false"},
    });
}

// Both setters run before the first frame, so `given` must stay 0: OnComplete replaces the
// function passed to To, and OnUpdate with nil removes the update function.
TEST_F(TweenUtilScript, FloatTweensAndReplacedCallbacks) {
    ASSERT_TRUE(script(R"(
        last, given, replaced = nil, 0, {}
        f = TweenUtil.ToByFloat(0, 1, 1, function(v) last = v end, nil)
        c = TweenUtil.To(0, 5, 0.5, nil, function(v) given = given + 1 end)
        TweenUtil.OnComplete(c, function(...) replaced[#replaced + 1] = select('#', ...) end)
        u = TweenUtil.To(0, 5, 0.5, function() given = given + 1 end, nil)
        assert(TweenUtil.OnUpdate(u, nil) == u)
        quiet = TweenUtil.To(0, 5, 0.5, nil, nil)
    )"));
    // Sixteen frames are a quarter of a second, and the float tween is linear unless told
    // otherwise, so it reads 0.25.
    frames(16);
    expectCases({{"return last", "0.25"}});
    frames(48);
    // The result "1:0" means one call with no arguments: a function set by OnComplete gets no
    // value, unlike the completion function given to To.
    expectCases({
        {"return last", "1"},
        {"return given", "0"},
        {"return #replaced .. ':' .. replaced[1]", "1:0"},
        {"return TweenUtil.IsActive(quiet)", "false"},
    });
    EXPECT_TRUE(logged(engine::LogType::Error).empty());
}

// Running from 0 to 64 over 64 frames makes the linear value equal the frame count, so each
// expected number can be worked out from the frames stepped.
TEST_F(TweenUtilScript, ControlPassesThrough) {
    ASSERT_TRUE(script(R"(
        events, value = {}, nil
        t = TweenUtil.To(0, 64, 1, function(v) value = v end, function(v) events[#events + 1] = 'done ' .. v end)
        assert(TweenUtil.OnStart(t, function() events[#events + 1] = 'start' end) == t)
        TweenUtil.OnKill(t, function() events[#events + 1] = 'kill' end)
        TweenUtil.SetWaypointChange(t, function(i) events[#events + 1] = 'waypoint' end)
        assert(TweenUtil.SetLoops(t, 2, 1) == t)
    )"));
    frames(16);
    expectCases({
        {"return value", "16"},
        {"return TweenUtil.IsPlaying(TweenUtil.Pause(t))", "false"},
        {"return TweenUtil.IsPlaying(TweenUtil.Play(t))", "true"},
        {"return TweenUtil.IsComplete(t)", "false"},
    });
    frames(64);  // the second loop runs back
    // 80 frames are 1.25 s, a quarter into the second loop. Loop type 1 runs that loop backwards,
    // so the value is 64 - 16 = 48.
    expectCases({{"return value", "48"}});
    expectCases({
        // The rewind reaches the script with the next step.
        {"TweenUtil.Restart(t) return value", "48"},
        {"TweenUtil.SetEase(t, 5) return TweenUtil.IsPlaying(t)", "true"},
    });
    frames(32);
    // Complete jumps to the end of both loops, and the second ends where the first began, hence 0.
    // Restart makes OnStart fire again, which gives the second "start", and the kill comes after
    // the completion. The last case shows that a bad loop type raises its error even when the
    // tween is nil.
    expectCases({
        {"return value", "16"},  // in quad: half the time, a quarter of the way
        {"TweenUtil.Complete(t) return value .. ' ' .. table.concat(events, ',')",
         "0 start,start,done 0,kill"},
        {"return TweenUtil.IsActive(t)", "false"},
        {"TweenUtil.Kill(t, true) TweenUtil.Play(t) return TweenUtil.IsPlaying(t)", "false"},
        {"return TweenUtil.IsActive(nil) or TweenUtil.IsComplete(nil) or TweenUtil.IsPlaying(nil)", "false"},
        {"return TweenUtil.Play(nil)", "nil"},
        {"TweenUtil.SetEase(TweenUtil.To(0, 1, 1, nil, nil), 36)",
         "error: ease code 36 names no easing curve"},
        {"TweenUtil.SetLoops(nil, 1, 3)", "error: loop type 3 is none of 0, 1 and 2"},
    });
}

// `first` lasts a single frame, so its completion function runs inside the first step and changes
// the set of tweens while it is being stepped, even killing the tween that is just completing.
TEST_F(TweenUtilScript, CallbacksMakeAndKillTweens) {
    ASSERT_TRUE(script(R"(
        log = {}
        victim = TweenUtil.To(0, 1, 10, nil, nil)
        TweenUtil.OnKill(victim, function() log[#log + 1] = 'victim killed' end)
        first = TweenUtil.To(0, 1, 1 / 64, nil, function()
            made = TweenUtil.To(0, 64, 1, function(v) log[#log + 1] = 'made ' .. v end, nil)
            TweenUtil.Kill(victim, false)
            TweenUtil.Kill(first, false)
        end)
    )"));
    frames(1);
    // The tween made in the callback is not stepped in the same frame, so only the kill is logged;
    // its first value, 1, comes with the next frame.
    expectCases({{"return table.concat(log, ',')", "victim killed"}});
    frames(1);
    expectCases({
        {"return table.concat(log, ',')", "victim killed,made 1"},
        {"return TweenUtil.IsActive(first) or TweenUtil.IsActive(victim)", "false"},
    });
}

TEST_F(TweenUtilScript, FacadeKillAndEase) {
    ASSERT_TRUE(script(R"(
        value, done = nil, 0
        a = TweenUtil.To(0, 64, 1, function(v) value = v end, function() done = done + 1 end)
        b = TweenUtil.To(0, 64, 1, nil, function() done = done + 10 end)
        Export2Lua.SetTweenEase(a, 6)
    )"));
    frames(32);
    // Killing with true first completes the tween: `value` jumps to 64 and `done` becomes 1.
    // Killing `b` with false skips its completion, or `done` would be 11. The ease code is checked
    // even though `b` is already dead by then.
    expectCases({
        {"return value", "48"},  // out quad at half time: three quarters
        {"Export2Lua.KillTween(a, true) return value .. ' ' .. done", "64 1"},
        {"Export2Lua.KillTween(b, false) return done .. ' ' .. tostring(TweenUtil.IsActive(b))", "1 false"},
        {"Export2Lua.KillTween(nil, true) return 'ignored'", "ignored"},
        {"Export2Lua.SetTweenEase(b, 99)", "error: ease code 99 names no easing curve"},
        {"return Tweening.Ease.OutQuad .. ' ' .. Tweening.LoopType.Yoyo", "6 1"},
    });
}

}  // namespace
}  // namespace tarvix::ui
