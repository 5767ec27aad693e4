// TweenScripting: TweenUtil's members in declaration order, and the two facade shortcuts.
#include "ui/tween/TweenScripting.hpp"

#include <lua.hpp>

#include "bridge/binding/Bind.hpp"
#include "bridge/binding/StaticClass.hpp"
#include "bridge/server/BindCustom.hpp"
#include "script_api/export/Export2Lua.hpp"
#include "ui/tween/TweenUtil.hpp"

namespace tarvix::ui {

namespace {

using TweenUtilClass = bridge::StaticClass<"TweenUtil">;

void regTweenUtil(lua_State* L) {
    // Numbers fit the integer form first, so a script's To always makes an integer tween.
    bridge::ClassBinder<TweenUtilClass>(L, "TweenUtil")
        .staticMethod<"To", &TweenUtil::ToByInt, &TweenUtil::ToByFloat>()
        .staticMethod<"ToByInt", &TweenUtil::ToByInt>()
        .staticMethod<"ToByFloat", &TweenUtil::ToByFloat>()
        .staticMethod<"OnStart", &TweenUtil::OnStart>()
        .staticMethod<"OnUpdate", &TweenUtil::OnUpdate>()
        .staticMethod<"OnComplete", &TweenUtil::OnComplete>()
        .staticMethod<"OnKill", &TweenUtil::OnKill>()
        .staticMethod<"SetWaypointChange", &TweenUtil::SetWaypointChange>()
        .staticMethod<"Kill", &TweenUtil::Kill>()
        .staticMethod<"Complete", &TweenUtil::Complete>()
        .staticMethod<"IsActive", &TweenUtil::IsActive>()
        .staticMethod<"IsComplete", &TweenUtil::IsComplete>()
        .staticMethod<"IsPlaying", &TweenUtil::IsPlaying>()
        .staticMethod<"Play", &TweenUtil::Play>()
        .staticMethod<"Pause", &TweenUtil::Pause>()
        .staticMethod<"Restart", &TweenUtil::Restart>()
        .staticMethod<"SetEase", &TweenUtil::SetEase>()
        .staticMethod<"SetLoops", &TweenUtil::SetLoops>()
        .end();
}

// The tween stand-in never reuses a tween, so KillTween has nothing to mark before the kill.
void KillTween(tween::Tween* t, bool complete) { TweenUtil::Kill(t, complete); }
void SetTweenEase(tween::Tween* t, int32_t ease) { TweenUtil::SetEase(t, ease); }

void addTweenMembers(script_api::Export2LuaBinder& cls) {
    cls.staticMethod<"KillTween", &KillTween>().staticMethod<"SetTweenEase", &SetTweenEase>();
}

}  // namespace

void RegisterTweenScripting() {
    bridge::BindCustom::fill("TweenUtil", &regTweenUtil);
    script_api::Export2Lua::addMembers(&addTweenMembers);
}

}  // namespace tarvix::ui
