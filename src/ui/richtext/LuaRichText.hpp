// LuaRichText: a QyvRichText that reports link clicks, plain clicks and long presses to script functions.
#pragma once

#include "bridge/handles/LuaFunction.hpp"
#include "ui/richtext/QyvRichText.hpp"

namespace tarvix::ui {

// Its own handlers are installed on the base at construction, so it always reports clicks. A
// replaced function is overwritten, not disposed. Main thread only.
class LuaRichText final : public QyvRichText {
    TARVIX_OBJECT(LuaRichText)

public:
    using Function = core::Ref<bridge::LuaFunction>;

    LuaRichText();

    void SetLinkHandle(Function function) { func = std::move(function); }
    void SetClickHandle(Function function) { clickFunc = std::move(function); }
    void SetLongPressHandle(Function function) { longPressFunc = std::move(function); }
    // The shared font of every QyvRichText and LuaRichText, from their next layout on.
    static void SetDefaultFont(core::Ref<engine::Font> font) { Statics::m_Font = std::move(font); }

    Function func;           // called with the link argument
    Function clickFunc;      // called on a plain click
    Function longPressFunc;  // called on a long press
};

}  // namespace tarvix::ui
