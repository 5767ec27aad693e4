// TweenWrappers: the members of a tween that scripts reach.
#include "bridge/binders/TweenWrappers.hpp"

#include "bridge/binding/Bind.hpp"
#include "platform/tween/Tween.hpp"

namespace tarvix::bridge {

namespace {

using tween::Tween;

// The setters here return nothing, so a script gets no tween back and must make each call on the
// tween itself, not chain them.
void setDelay(Tween& tween, float seconds) { tween.SetDelay(seconds); }
void setEase(Tween& tween, tween::Ease ease) { tween.SetEase(ease); }
// Chosen by argument count: SetEase(ease) goes to setEase, while this form needs overshoot and
// period together.
void setShapedEase(Tween& tween, tween::Ease ease, float overshoot, float period) {
    tween.SetEase(ease, {.overshoot = overshoot, .period = period});
}
// A script may leave out type: SetLoops(3) arrives here as 3 and LoopType::Restart.
void setLoops(Tween& tween, int32_t loops, tween::LoopType type) { tween.SetLoops(loops, type); }
void setAutoKill(Tween& tween, bool killOnComplete) { tween.SetAutoKill(killOnComplete); }
void setUnscaledTime(Tween& tween, bool unscaled) { tween.SetUnscaledTime(unscaled); }
void kill(Tween& tween, bool complete) { tween.Kill(complete); }

}  // namespace

void regTween(lua_State* L) {
    // No constructor is listed, so scripts cannot create a Tween through this class. As the name
    // does not start with "Engine.", the binder does not turn on its main-thread check here.
    ClassBinder<Tween>(L, "Tweening.Tween")
        .method<"SetDelay", &setDelay>()
        .method<"SetEase", &setEase, &setShapedEase>()
        .method<"SetLoops", withDefaults<&setLoops, tween::LoopType::Restart>>()
        .method<"SetAutoKill", &setAutoKill>()
        .method<"SetUnscaledTime", &setUnscaledTime>()
        .method<"Kill", withDefaults<&kill, false>>()
        .method<"Complete", &Tween::Complete>()
        .method<"Play", &Tween::Play>()
        .method<"Pause", &Tween::Pause>()
        .method<"Restart", &Tween::Restart>()
        .method<"IsActive", &Tween::IsActive>()
        .method<"IsComplete", &Tween::IsComplete>()
        .method<"IsPlaying", &Tween::IsPlaying>()
        .method<"CompletedLoops", &Tween::CompletedLoops>()
        .end();
}

}  // namespace tarvix::bridge
