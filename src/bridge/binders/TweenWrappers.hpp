// TweenWrappers: the tween stand-in's types for scripts, under the script table "Tweening".
#pragma once

#include <lua.hpp>

namespace tarvix::bridge {

// Tweening.Tween: the control and settings of a tween; scripts make tweens through TweenUtil.
void regTween(lua_State* L);

}  // namespace tarvix::bridge
