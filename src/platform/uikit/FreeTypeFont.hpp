// FreeTypeFont: a font drawn from font files by FreeType, one file per style.
#pragma once

#include <array>
#include <filesystem>
#include <memory>

#include "platform/uikit/AtlasFont.hpp"

namespace tarvix::uikit {

// Glyphs are drawn anti-aliased at the asked pixel size; a style without its own file uses the normal
// face. Main thread only.
class FreeTypeFont final : public AtlasFont {
    TARVIX_OBJECT(FreeTypeFont)

public:
    // The files of the normal, bold, italic and bold-italic faces; empty paths fall back to normal.
    using FaceFiles = std::array<std::filesystem::path, 4>;

    struct Faces;

    // Fails with an argument or format error naming the file that does not open as a font.
    static core::Ref<FreeTypeFont> Open(std::string name, const FaceFiles& files, int32_t fontSize = 16);
    // Made by Open, which opens the faces first.
    FreeTypeFont(std::string name, std::unique_ptr<Faces> faces, int32_t fontSize);
    ~FreeTypeFont() override;

    int32_t LineHeight(int32_t size = 0) const override;
    int32_t Ascent(int32_t size = 0) const override;

private:
    std::optional<GlyphImage> DrawGlyph(char32_t character, int32_t size, engine::FontStyle style) override;

    std::unique_ptr<Faces> m_faces;  // the open faces
};

}  // namespace tarvix::uikit
