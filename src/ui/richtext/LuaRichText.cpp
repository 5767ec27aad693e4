/*
 * Connects the three base delegates to script functions, read from the fields at each event, so a
 * setter takes effect without new delegates.
 */
#include "ui/richtext/LuaRichText.hpp"

#include <array>

namespace tarvix::ui {

TARVIX_DEFINE_TYPE(LuaRichText, "LuaRichText", QyvRichText)

LuaRichText::LuaRichText() {
    onLinkClick = ZyfDelegateUtil::StringDelegate::FromFunction([this](std::string arg) {
        const Function handler = func;  // the script may replace it during the call
        if (!handler) return;
        const std::array<core::Var, 1> args{core::Var(std::move(arg))};
        handler->call(args);
    });
    onClick = ZyfDelegateUtil::ClickDelegate::FromFunction([this] {
        // The local reference keeps the function alive if the script sets another during the call.
        if (const Function handler = clickFunc) handler->call();
    });
    onLongPress = ZyfDelegateUtil::LongPressDelegate::FromFunction([this] {
        if (const Function handler = longPressFunc) handler->call();
    });
}

}  // namespace tarvix::ui
