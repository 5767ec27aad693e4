// Font: a named font that text components refer to, and the glyph service behind it.
#pragma once

#include <string_view>

#include "platform/core/Vector2.hpp"
#include "platform/engine/EngineEvent.hpp"
#include "platform/engine/assets/Asset.hpp"
#include "platform/engine/assets/Texture.hpp"

namespace tarvix::engine {

enum class FontStyle : int32_t { Normal = 0, Bold = 1, Italic = 2, BoldAndItalic = 3 };
TARVIX_DECLARE_TYPE(FontStyle);

// The metrics of one glyph in pixels from the pen on the baseline (y up), and where the glyph sits in
// the font texture.
struct CharacterInfo {
    char32_t index = 0;  // the character
    int32_t size = 0;    // pixel size asked for
    FontStyle style = FontStyle::Normal;
    int32_t advance = 0;         // pen movement to the next glyph
    int32_t minX = 0;            // left edge
    int32_t maxX = 0;            // right edge
    int32_t minY = 0;            // bottom edge (negative below the baseline)
    int32_t maxY = 0;            // top edge
    core::Vector2 uvBottomLeft;  // texture coordinates of the glyph's corners
    core::Vector2 uvBottomRight;
    core::Vector2 uvTopRight;
    core::Vector2 uvTopLeft;
};

// A font made by name alone knows no glyphs; glyph fonts derive from it. A glyph is found only after
// RequestCharacters put it into the font texture; a request that needs a bigger texture rebuilds it,
// moving every glyph, and raises TextureRebuilt. Main thread only.
class Font : public Asset {
    TARVIX_OBJECT(Font)

public:
    explicit Font(std::string name, int32_t fontSize = 16) : Asset(std::move(name)), m_fontSize(fontSize) {}

    int32_t FontSize() const { return m_fontSize; }

    // Puts the glyphs of `characters` (UTF-16) at `size` pixels (0: the nominal size) into the texture.
    virtual void RequestCharacters(std::u16string_view characters, int32_t size = 0,
                                   FontStyle style = FontStyle::Normal);
    // False when the glyph is not in the texture.
    virtual bool GetCharacterInfo(char32_t character, CharacterInfo& info, int32_t size = 0,
                                  FontStyle style = FontStyle::Normal) const;
    // The texture the glyphs are drawn from; null for a font without glyphs.
    virtual Texture* GetTexture() const { return nullptr; }
    // Pixels from one baseline to the next at `size` (0: the nominal size).
    virtual int32_t LineHeight(int32_t size = 0) const;
    // Pixels from the baseline up to the top of the line at `size`.
    virtual int32_t Ascent(int32_t size = 0) const;

    // Raised with the font after its texture was rebuilt: every glyph must be asked for again.
    static EngineEvent<Font*>& TextureRebuilt();

protected:
    int32_t SizeOrNominal(int32_t size) const { return size > 0 ? size : m_fontSize; }

private:
    int32_t m_fontSize;  // nominal size in pixels
};

}  // namespace tarvix::engine
