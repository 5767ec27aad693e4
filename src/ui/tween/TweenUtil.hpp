// TweenUtil: number tweens and tween control for scripts, over the tween stand-in.
#pragma once

#include <cstdint>

#include "bridge/handles/LuaFunction.hpp"
#include "platform/tween/Tween.hpp"

namespace tarvix::ui {

// Scripts cannot give the tween library a getter and a setter, so a number tween keeps its number in
// a record of its own and hands the current value to the script's functions. Every script function
// may be null (nil), which makes no call; a script function's results are ignored and its errors
// are logged by the bridge. A null tween is treated as a dead one: calls on it do nothing and the
// queries answer false. Main thread only.
class TweenUtil {
public:
    using Function = core::Ref<bridge::LuaFunction>;

    TweenUtil() = delete;

    // A 32-bit integer tween from `num` to `endValue` over `duration` seconds: `updateFunc` receives the
    // value after every step, `completeFunc` the value once at completion (the end value).
    static core::Ref<tween::Tween> ToByInt(int32_t num, int32_t endValue, float duration, Function updateFunc,
                                           Function completeFunc);
    // The same for a float.
    static core::Ref<tween::Tween> ToByFloat(float num, float endValue, float duration, Function updateFunc,
                                             Function completeFunc);

    // Each replaces the tween's callback of its kind (a number tween's own ones included); `fun` is
    // called without arguments, SetWaypointChange's with the waypoint's index. OnStart and OnUpdate
    // answer `t`.
    static tween::Tween* OnStart(tween::Tween* t, Function fun);
    static tween::Tween* OnUpdate(tween::Tween* t, Function fun);
    static void OnComplete(tween::Tween* t, Function fun);
    static void OnKill(tween::Tween* t, Function fun);
    static void SetWaypointChange(tween::Tween* t, Function fun);

    static void Kill(tween::Tween* t, bool complete);
    static void Complete(tween::Tween* t);
    static bool IsActive(tween::Tween* t);
    static bool IsComplete(tween::Tween* t);
    static bool IsPlaying(tween::Tween* t);
    static tween::Tween* Play(tween::Tween* t);
    static tween::Tween* Pause(tween::Tween* t);
    static void Restart(tween::Tween* t);
    // By the ease code (0 unset, 1 linear, ... 35 in-out flash); other codes fail.
    static void SetEase(tween::Tween* t, int32_t ease);
    // `loopType`: 0 restart, 1 back and forth, 2 incremental; other types fail.
    static tween::Tween* SetLoops(tween::Tween* t, int32_t loops, int32_t loopType);
};

}  // namespace tarvix::ui
