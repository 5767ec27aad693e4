// TextEffectsScripting: the script classes of the text effects.
#pragma once

namespace tarvix::ui {

// Fills the "WordArt" and "UIGradient" slots of the framework's binder list. Running it again changes
// nothing.
void RegisterTextEffectsScripting();

}  // namespace tarvix::ui
