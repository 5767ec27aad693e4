/*
 * Draws glyphs only when text asks for them and packs them in rows, called shelves, in one square
 * texture. RequestCharacters looks each character up by code, size and style, draws the missing
 * ones and places them. When the packer has no room, every glyph is placed again in a texture of
 * twice the side, so positions and texture coordinates change. GetCharacterInfo only reads what
 * earlier requests placed, so a request must come first, and its results go stale once the rebuild
 * notice is raised.
 */
#include "platform/uikit/AtlasFont.hpp"

#include "platform/engine/EngineLog.hpp"
#include "platform/uikit/UiType.hpp"

namespace tarvix::uikit {

TARVIX_DEFINE_ENGINE_TYPE(AtlasFont, "Engine.AtlasFont", engine::Font)

namespace {
constexpr int32_t kStartSide = 64;
constexpr int32_t kMaxSide = 4096;
constexpr int32_t kGap = 1;  // pixels between glyphs

bool IsHighSurrogate(char16_t unit) { return unit >= 0xD800 && unit <= 0xDBFF; }
bool IsLowSurrogate(char16_t unit) { return unit >= 0xDC00 && unit <= 0xDFFF; }
}  // namespace

// Packer and texture must start with the same side, because GetCharacterInfo divides by the
// packer's side to get texture coordinates.
AtlasFont::AtlasFont(std::string name, int32_t fontSize)
    : engine::Font(std::move(name), fontSize),
      m_packer{kStartSide},
      m_texture(core::MakeRef<engine::Texture2D>(kStartSide, kStartSide, Name() + " glyphs")) {}

bool AtlasFont::Packer::Place(const GlyphImage& image, int32_t& outX, int32_t& outY) {
    int32_t width = image.width + kGap;
    int32_t height = image.height + kGap;
    if (width > side || height > side) return false;
    // A glyph that would cross the right edge opens a new shelf above the tallest glyph of the
    // current one. With side 64, glyphs 20 wide take 21 each and land at x 0, 21 and 42; the
    // fourth would end at 84, so it starts the next shelf.
    if (x + width > side) {
        y += shelf;
        x = 0;
        shelf = 0;
    }
    if (y + height > side) return false;
    outX = x;
    outY = y;
    x += width;
    shelf = std::max(shelf, height);
    return true;
}

void AtlasFont::Paint(const Placed& glyph) {
    const GlyphImage& image = glyph.image;
    for (int32_t row = 0; row < image.height; ++row) {
        for (int32_t column = 0; column < image.width; ++column) {
            uint8_t alpha = image.coverage[static_cast<size_t>(row * image.width + column)];
            // Coverage runs from the top row down while texture y runs up, so rows are flipped: in
            // a glyph 10 high, row 0 goes to y + 9.
            m_texture->SetPixel(glyph.x + column, glyph.y + image.height - 1 - row, {255, 255, 255, alpha});
        }
    }
}

bool AtlasFont::PlaceAll(int32_t side) {
    m_packer = Packer{side};
    for (const Key& key : m_order) {
        Placed& glyph = m_glyphs.at(key);
        // On failure the texture is untouched, but the packer and some glyph positions have
        // already changed, so the caller must finish with a PlaceAll that succeeds.
        if (!m_packer.Place(glyph.image, glyph.x, glyph.y)) return false;
    }
    m_texture->Resize(side, side, std::vector<core::Color32>(static_cast<size_t>(side) * side));
    for (const Key& key : m_order) Paint(m_glyphs.at(key));
    return true;
}

void AtlasFont::RequestCharacters(std::u16string_view characters, int32_t size, engine::FontStyle style) {
    if (!engine::EngineObject::IsAlive(m_texture.get())) return;
    size = SizeOrNominal(size);
    bool grown = false;
    for (size_t i = 0; i < characters.size(); ++i) {
        char32_t code = characters[i];
        // The low half of a pair was already read with its high half. For example, D83D DE00 gives
        // 0x10000 + 0xF400 + 0x200 = 0x1F600. A low half on its own is skipped too.
        if (IsLowSurrogate(characters[i])) continue;
        if (IsHighSurrogate(characters[i]) && i + 1 < characters.size() && IsLowSurrogate(characters[i + 1]))
            code = 0x10000 + ((code - 0xD800) << 10) + (char32_t(characters[i + 1]) - 0xDC00);
        Key key{code, size, style};
        if (m_glyphs.contains(key)) continue;
        std::optional<GlyphImage> image = DrawGlyph(code, size, style);
        if (!image) continue;
        Placed glyph{std::move(*image)};
        if (m_packer.Place(glyph.image, glyph.x, glyph.y)) {
            m_glyphs.emplace(key, glyph);
            m_order.push_back(key);
            Paint(glyph);
            continue;
        }
        // The new glyph joins the map and the order before growing, so PlaceAll places it along
        // with the others.
        m_glyphs.emplace(key, std::move(glyph));
        m_order.push_back(key);
        int32_t before = m_packer.side;
        int32_t side = before * 2;
        while (side <= kMaxSide && !PlaceAll(side)) side *= 2;
        if (side <= kMaxSide) {
            grown = true;
            continue;
        }
        engine::EngineLog::LogError("Font " + Name() + ": no room for glyph " +
                                    std::to_string(uint32_t(code)));
        m_glyphs.erase(key);
        // The failed glyph is the last in the order. Without it, the same sequence fits the old
        // side at the same positions, so this path needs no rebuild notice.
        m_order.pop_back();
        PlaceAll(before);
    }
    if (!grown) return;
    ++m_rebuilds;
    TextureRebuilt().Invoke(this);
}

bool AtlasFont::GetCharacterInfo(char32_t character, engine::CharacterInfo& info, int32_t size,
                                 engine::FontStyle style) const {
    size = SizeOrNominal(size);
    auto found = m_glyphs.find(Key{character, size, style});
    if (found == m_glyphs.end()) return false;
    const Placed& glyph = found->second;
    const GlyphImage& image = glyph.image;
    // The coordinates depend on the current side: a left edge at pixel 21 is 0.328 of 64 but 0.164
    // of 128.
    auto side = static_cast<float>(m_packer.side);
    float left = float(glyph.x) / side, right = float(glyph.x + image.width) / side;
    float bottom = float(glyph.y) / side, top = float(glyph.y + image.height) / side;
    info = {.index = character,
            .size = size,
            .style = style,
            .advance = image.advance,
            .minX = image.left,
            .maxX = image.left + image.width,
            .minY = image.top - image.height,
            .maxY = image.top,
            .uvBottomLeft = {left, bottom},
            .uvBottomRight = {right, bottom},
            .uvTopRight = {right, top},
            .uvTopLeft = {left, top}};
    return true;
}

void AtlasFont::ReleaseData() {
    m_glyphs.clear();
    m_order.clear();
    m_texture = nullptr;
}

}  // namespace tarvix::uikit
