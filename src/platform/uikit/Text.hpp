// Text: a graphic that shows a text in a font.
#pragma once

#include <string>

#include "platform/engine/assets/Font.hpp"
#include "platform/uikit/LayoutSizes.hpp"
#include "platform/uikit/MaskableGraphic.hpp"

namespace tarvix::uikit {

// The mesh holds one quad for every UTF-16 unit of the text, in order: a glyph's quad spans its
// metrics from the pen on the baseline; a line break, a unit the font has no glyph for and the second
// unit of a surrogate pair get an empty quad at the pen. Lines start at the rectangle's left edge; the
// first baseline lies the font's ascent below the top edge and each further one line height times
// lineSpacing lower. The glyphs come from the font's texture, asked for before every build; a rebuilt
// font texture marks the text's vertices changed. Text does not take pointer ray casts unless asked
// to (raycastTarget starts false). Its preferred size is that of the laid-out lines.
class Text : public MaskableGraphic, public LayoutSizes {
    TARVIX_OBJECT(Text)

public:
    Text();

    const std::string& GetText() const { return m_text; }
    void SetText(std::string text);
    engine::Font* GetFont() const { return m_font.get(); }
    void SetFont(core::Ref<engine::Font> font);
    int32_t FontSize() const { return m_fontSize; }
    void SetFontSize(int32_t size);
    engine::FontStyle GetFontStyle() const { return m_fontStyle; }
    void SetFontStyle(engine::FontStyle style);
    float LineSpacing() const { return m_lineSpacing; }
    void SetLineSpacing(float spacing);
    bool SupportRichText() const { return m_richText; }
    void SetSupportRichText(bool rich) { m_richText = rich; }

    engine::Texture* MainTexture() const override;
    float PreferredWidth() const override;
    float PreferredHeight() const override;

protected:
    void PopulateMesh(MeshBuilder& mesh) override;
    void OnEnable() override;
    void OnDisable() override;

private:
    bool HasFont() const;
    core::Vector2 PreferredSize() const;

    std::string m_text;              // UTF-8
    core::Ref<engine::Font> m_font;  // may be null: nothing is drawn
    int32_t m_fontSize = 14;         // pixels
    engine::FontStyle m_fontStyle = engine::FontStyle::Normal;
    float m_lineSpacing = 1;  // factor of the font's line height
    bool m_richText = true;   // markup tags are read
    core::Ref<engine::EngineEvent<engine::Font*>::Action> m_rebuiltListener;  // while enabled
};

}  // namespace tarvix::uikit
