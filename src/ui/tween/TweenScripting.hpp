// TweenScripting: the tween facade's script class and its "Export2Lua" members.
#pragma once

namespace tarvix::ui {

// Fills the "TweenUtil" slot of the framework's binder list and adds KillTween and SetTweenEase to
// "Export2Lua". Running it again changes nothing.
void RegisterTweenScripting();

}  // namespace tarvix::ui
