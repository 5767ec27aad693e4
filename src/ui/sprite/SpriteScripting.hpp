// SpriteScripting: the sprite animation's script class and its "Export2Lua" member.
#pragma once

namespace tarvix::ui {

// Fills the "UISpriteAnimation" slot of the framework's binder list and adds SetAniSpriteArray to
// "Export2Lua". Running it again changes nothing.
void RegisterSpriteScripting();

}  // namespace tarvix::ui
