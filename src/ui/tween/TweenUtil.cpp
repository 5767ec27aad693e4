// TweenUtil: the number records and the script calls of the tween facade.
#include "ui/tween/TweenUtil.hpp"

#include <memory>
#include <string>
#include <utility>

#include "platform/core/Exception.hpp"
#include "platform/core/Var.hpp"

namespace tarvix::ui {

namespace {

using tween::Tween;

// The number a number tween animates and the script functions it reports to; held by the tween's
// getter, setter and callbacks for as long as the tween holds them.
template <class T>
struct NumberRecord {
    T num;                             // the current value
    TweenUtil::Function updateFunc;    // called with num after every step
    TweenUtil::Function completeFunc;  // called with num at completion
};

// The span covers the single `value` in place, so it is valid only for the length of the call. A
// null function makes no call, which lets numberTween install its callbacks without testing for
// nil first.
void callWith(const TweenUtil::Function& function, const core::Var& value) {
    if (function) function->call(std::span<const core::Var>(&value, 1));
}

// Builds the tween for ToByInt and ToByFloat, with T deduced from `num`. The tween reads its start
// through the getter and writes every new value through the setter, so `num` is both the start
// value and the place where progress is kept.
template <class T>
core::Ref<Tween> numberTween(T num, T endValue, float duration, TweenUtil::Function updateFunc,
                             TweenUtil::Function completeFunc) {
    // The getter, the setter and both callbacks each capture this shared pointer, so they work on
    // the same number, and the record goes away once the last of them is released.
    auto record = std::make_shared<NumberRecord<T>>(
        NumberRecord<T>{num, std::move(updateFunc), std::move(completeFunc)});
    core::Ref<Tween> made = Tween::To([record] { return record->num; },
                                      [record](T value) { record->num = value; }, endValue, duration);
    // This callback takes no value itself: it reads the number the setter stored. A later
    // TweenUtil::OnUpdate replaces it, and `updateFunc` then gets no more calls.
    made->OnUpdate([record] { callWith(record->updateFunc, core::Var(record->num)); });
    made->OnComplete([record] { callWith(record->completeFunc, core::Var(record->num)); });
    return made;
}

// A null function becomes a null callback rather than a closure that would call through null, so
// passing nil to OnStart, OnUpdate, OnComplete or OnKill installs an empty callback.
Tween::Callback callbackOf(TweenUtil::Function fun) {
    if (!fun) return nullptr;
    return [fun = std::move(fun)] { fun->call(); };
}

}  // namespace

core::Ref<Tween> TweenUtil::ToByInt(int32_t num, int32_t endValue, float duration, Function updateFunc,
                                    Function completeFunc) {
    return numberTween(num, endValue, duration, std::move(updateFunc), std::move(completeFunc));
}

core::Ref<Tween> TweenUtil::ToByFloat(float num, float endValue, float duration, Function updateFunc,
                                      Function completeFunc) {
    return numberTween(num, endValue, duration, std::move(updateFunc), std::move(completeFunc));
}

// Handing `t` back, null included, lets a script chain further calls on the result.
Tween* TweenUtil::OnStart(Tween* t, Function fun) {
    if (t) t->OnStart(callbackOf(std::move(fun)));
    return t;
}

Tween* TweenUtil::OnUpdate(Tween* t, Function fun) {
    if (t) t->OnUpdate(callbackOf(std::move(fun)));
    return t;
}

void TweenUtil::OnComplete(Tween* t, Function fun) {
    if (t) t->OnComplete(callbackOf(std::move(fun)));
}

void TweenUtil::OnKill(Tween* t, Function fun) {
    if (t) t->OnKill(callbackOf(std::move(fun)));
}

// This cannot go through callbackOf, whose callbacks take no arguments: the waypoint index has to
// reach the script function as its one argument.
void TweenUtil::SetWaypointChange(Tween* t, Function fun) {
    if (!t) return;
    if (!fun) {
        t->OnWaypointChange(nullptr);
        return;
    }
    t->OnWaypointChange([fun = std::move(fun)](int32_t index) { callWith(fun, core::Var(index)); });
}

void TweenUtil::Kill(Tween* t, bool complete) {
    if (t) t->Kill(complete);
}

void TweenUtil::Complete(Tween* t) {
    if (t) t->Complete();
}

// The null test comes first and short-circuits, so a null tween answers false without being
// touched.
bool TweenUtil::IsActive(Tween* t) { return t && t->IsActive(); }
bool TweenUtil::IsComplete(Tween* t) { return t && t->IsComplete(); }
bool TweenUtil::IsPlaying(Tween* t) { return t && t->IsPlaying(); }

Tween* TweenUtil::Play(Tween* t) {
    if (t) t->Play();
    return t;
}

Tween* TweenUtil::Pause(Tween* t) {
    if (t) t->Pause();
    return t;
}

void TweenUtil::Restart(Tween* t) {
    if (t) t->Restart();
}

void TweenUtil::SetEase(Tween* t, int32_t ease) {
    // The code is converted before the null test, so an unknown ease code fails even when `t` is
    // null.
    const tween::Ease curve = tween::EaseFromCode(ease);
    if (t) t->SetEase(curve);
}

// The range is checked before the cast, so the tween only receives a named LoopType: 2 passes as
// Incremental, while 3 and -1 throw. As in SetEase, a bad value fails for a null tween too.
Tween* TweenUtil::SetLoops(Tween* t, int32_t loops, int32_t loopType) {
    if (loopType < 0 || loopType > static_cast<int32_t>(tween::LoopType::Incremental))
        throw core::Exception(core::ExceptionKind::ArgumentOutOfRange,
                              "loop type " + std::to_string(loopType) + " is none of 0, 1 and 2");
    if (t) t->SetLoops(loops, static_cast<tween::LoopType>(loopType));
    return t;
}

}  // namespace tarvix::ui
