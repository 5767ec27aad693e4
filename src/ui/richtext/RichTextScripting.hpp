// RichTextScripting: the rich-text components' script classes and the boot's rich-text port.
#pragma once

namespace tarvix::ui {

// Fills the "QyvRichText", "ZyfRichText" and "LuaRichText" slots of the framework's binder list,
// registers the components and installs the boot's set-up of ZyfRichText. Running it again changes
// nothing.
void RegisterRichTextScripting();
// Returns the statics of both rich-text classes to their start values.
void ResetRichTextStatics();

}  // namespace tarvix::ui
