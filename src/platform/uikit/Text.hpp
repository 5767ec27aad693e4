// Text: a graphic that shows a text in a font.
#pragma once

#include <string>

#include "platform/engine/assets/Font.hpp"
#include "platform/uikit/Graphic.hpp"

namespace tarvix::uikit {

// Text does not take pointer ray casts unless asked to (raycastTarget starts false).
class Text final : public Graphic {
    TARVIX_OBJECT(Text)

public:
    Text();

    const std::string& GetText() const { return m_text; }
    void SetText(std::string text) { m_text = std::move(text); }
    engine::Font* GetFont() const { return m_font.get(); }
    void SetFont(core::Ref<engine::Font> font) { m_font = std::move(font); }
    int32_t FontSize() const { return m_fontSize; }
    void SetFontSize(int32_t size) { m_fontSize = size; }
    bool SupportRichText() const { return m_richText; }
    void SetSupportRichText(bool rich) { m_richText = rich; }

private:
    std::string m_text;              // UTF-8
    core::Ref<engine::Font> m_font;  // may be null
    int32_t m_fontSize = 14;         // points
    bool m_richText = true;          // markup tags are read
};

}  // namespace tarvix::uikit
