/*
 * Loads font faces through FreeType and turns their metrics and rendered glyphs into the pixel
 * values and coverage images an atlas font works with. Open loads the faces and hands them to the
 * font, which owns them until it is destroyed. Metrics and drawing both go through Faces::For,
 * which picks the face and sets its size before anything is read from it.
 */
#include "platform/uikit/FreeTypeFont.hpp"

#include <ft2build.h>
#include FT_FREETYPE_H

#include "platform/core/Exception.hpp"
#include "platform/uikit/UiType.hpp"

namespace tarvix::uikit {

TARVIX_DEFINE_ENGINE_TYPE(FreeTypeFont, "Engine.FreeTypeFont", AtlasFont)

namespace {
FT_Library Library() {
    // Started at the first use and shared by the fonts. If the start throws, the static stays
    // uninitialized and the next call tries again.
    static FT_Library library = [] {
        FT_Library made = nullptr;
        if (FT_Init_FreeType(&made) != 0)
            throw core::Exception(core::ExceptionKind::InvalidOperation, "FreeType did not start");
        return made;
    }();
    return library;
}

// FreeType positions count 64ths of a pixel; adding 32 rounds to the nearest: 95 gives 127 >> 6 =
// 1, and 96 gives 128 >> 6 = 2.
int32_t Pixels(FT_Pos position) { return static_cast<int32_t>((position + 32) >> 6); }
}  // namespace

struct FreeTypeFont::Faces {
    std::array<FT_Face, 4> byStyle{};  // null: the normal face stands in

    ~Faces() {
        for (FT_Face face : byStyle)
            if (face) FT_Done_Face(face);
    }
    // The size is state of the shared face, so it is set on each call; values read from the face
    // hold only until the next call with another size.
    FT_Face For(engine::FontStyle style, int32_t size) const {
        FT_Face face = byStyle[static_cast<size_t>(style)];
        if (!face) face = byStyle[0];
        FT_Set_Pixel_Sizes(face, 0, static_cast<FT_UInt>(size));
        return face;
    }
};

core::Ref<FreeTypeFont> FreeTypeFont::Open(std::string name, const FaceFiles& files, int32_t fontSize) {
    auto faces = std::make_unique<Faces>();
    for (size_t style = 0; style < files.size(); ++style) {
        // Only the other styles may be left out: an empty path for the normal face goes on to the
        // file check and fails there.
        if (files[style].empty() && style > 0) continue;
        if (!std::filesystem::is_regular_file(files[style]))
            throw core::Exception(core::ExceptionKind::Argument, "no font file " + files[style].string());
        if (FT_New_Face(Library(), files[style].c_str(), 0, &faces->byStyle[style]) != 0) {
            // The destructor of Faces runs when the exception leaves, and must release only the
            // faces that did open.
            faces->byStyle[style] = nullptr;
            throw core::Exception(core::ExceptionKind::Format,
                                  files[style].string() + " is no font FreeType reads");
        }
    }
    return core::MakeRef<FreeTypeFont>(std::move(name), std::move(faces), fontSize);
}

FreeTypeFont::FreeTypeFont(std::string name, std::unique_ptr<Faces> faces, int32_t fontSize)
    : AtlasFont(std::move(name), fontSize), m_faces(std::move(faces)) {}

// Defined here, where Faces is a complete type, as the unique_ptr needs to delete it.
FreeTypeFont::~FreeTypeFont() = default;

int32_t FreeTypeFont::LineHeight(int32_t size) const {
    return Pixels(m_faces->For(engine::FontStyle::Normal, SizeOrNominal(size))->size->metrics.height);
}

int32_t FreeTypeFont::Ascent(int32_t size) const {
    return Pixels(m_faces->For(engine::FontStyle::Normal, SizeOrNominal(size))->size->metrics.ascender);
}

std::optional<GlyphImage> FreeTypeFont::DrawGlyph(char32_t character, int32_t size, engine::FontStyle style) {
    FT_Face face = m_faces->For(style, size);
    FT_UInt index = FT_Get_Char_Index(face, character);
    // Index 0 means the face has no glyph for the character; no image is returned then, nor when
    // loading or rendering fails.
    if (index == 0 || FT_Load_Glyph(face, index, FT_LOAD_RENDER) != 0) return std::nullopt;
    const FT_GlyphSlot slot = face->glyph;
    const FT_Bitmap& bitmap = slot->bitmap;
    GlyphImage image;
    image.width = static_cast<int32_t>(bitmap.width);
    image.height = static_cast<int32_t>(bitmap.rows);
    image.left = slot->bitmap_left;
    image.top = slot->bitmap_top;
    image.advance = Pixels(slot->advance.x);
    image.coverage.resize(static_cast<size_t>(image.width * image.height));
    for (int32_t row = 0; row < image.height; ++row) {
        // Copied row by row, since the pitch, the byte step between rows, can differ from the
        // width, while the coverage is packed without gaps.
        const unsigned char* source = bitmap.buffer + static_cast<ptrdiff_t>(row) * bitmap.pitch;
        std::copy_n(source, image.width, image.coverage.begin() + row * image.width);
    }
    return image;
}

}  // namespace tarvix::uikit
