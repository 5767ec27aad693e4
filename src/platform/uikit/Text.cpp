/*
 * Lays out a UTF-8 string as glyph quads and measures it. PopulateMesh and PreferredSize both
 * convert the text to UTF-16, request its characters from the font and run LayOut; the first adds
 * a quad for each unit, the second keeps only the size. Because they share LayOut, the measured
 * size agrees with the drawn lines. Setters mark the graphic dirty when a value that affects the
 * drawing changes, and while enabled the component also listens for rebuilt font textures.
 */
#include "platform/uikit/Text.hpp"

#include <algorithm>
#include <array>

#include "platform/core/Utf8.hpp"
#include "platform/uikit/UiType.hpp"

namespace tarvix::uikit {

TARVIX_DEFINE_ENGINE_TYPE(Text, "Engine.UI.Text", MaskableGraphic)

namespace {
[[maybe_unused]] const bool g_declared = [] {
    engine::ComponentRegistry::Register<Text>();
    engine::detail::MemberDecl<Text>()
        .Property("text", &Text::GetText, &Text::SetText)
        .Property("font", &Text::GetFont, &Text::SetFont)
        .Property("fontSize", &Text::FontSize, &Text::SetFontSize)
        .Property("fontStyle", &Text::GetFontStyle, &Text::SetFontStyle)
        .Property("lineSpacing", &Text::LineSpacing, &Text::SetLineSpacing)
        .Property("supportRichText", &Text::SupportRichText, &Text::SetSupportRichText);
    return true;
}();

bool IsHighSurrogate(char16_t unit) { return unit >= 0xD800 && unit <= 0xDBFF; }
bool IsLowSurrogate(char16_t unit) { return unit >= 0xDC00 && unit <= 0xDFFF; }

// Where the units of a text go: `place` gets, for every unit in order, the pen on its baseline and its
// glyph (null for an empty quad); the result is the size of the laid-out lines.
template <class Place>
core::Vector2 LayOut(const engine::Font& font, std::u16string_view units, int32_t size,
                     engine::FontStyle style, float lineSpacing, core::Vector2 start, Place&& place) {
    float lineHeight = static_cast<float>(font.LineHeight(size)) * lineSpacing;
    core::Vector2 pen{start.x, start.y - static_cast<float>(font.Ascent(size))};
    float widest = 0;
    int32_t lines = units.empty() ? 0 : 1;
    engine::CharacterInfo info;
    for (size_t i = 0; i < units.size(); ++i) {
        char16_t unit = units[i];
        char32_t code = unit;
        // Joins a surrogate pair into one code point: D83D DE00 gives 0x10000 + (0x3D << 10) +
        // 0x200 = 0x1F600. A high surrogate without its partner is looked up as it stands.
        if (IsHighSurrogate(unit) && i + 1 < units.size() && IsLowSurrogate(units[i + 1]))
            code = 0x10000 + ((char32_t(unit) - 0xD800) << 10) + (char32_t(units[i + 1]) - 0xDC00);
        // The low half is skipped because the high half already fetched the glyph for the pair, so
        // the pen advances once.
        bool glyph = unit != u'\n' && !IsLowSurrogate(unit) && font.GetCharacterInfo(code, info, size, style);
        place(pen, glyph ? &info : nullptr);
        if (glyph) pen.x += static_cast<float>(info.advance);
        // Measured before a line break resets the pen, so the longest line counts. There is no
        // wrapping: only '\n' starts a new line.
        widest = std::max(widest, pen.x - start.x);
        if (unit == u'\n') {
            pen = {start.x, pen.y - lineHeight};
            ++lines;
        }
    }
    // The first line counts at its plain height and only the further ones are scaled by the
    // spacing. With a line height of 16, spacing 1.5 and 3 lines this is 16 + 24 * 2 = 64. A
    // trailing '\n' counts as one more line.
    float height = lines == 0 ? 0 : static_cast<float>(font.LineHeight(size)) + lineHeight * float(lines - 1);
    return {widest, height};
}

void AddGlyph(MeshBuilder& mesh, const core::Vector2& pen, const engine::CharacterInfo* info,
              const core::Color32& color) {
    std::array<MeshVertex, 4> quad;
    // All four corners start at the pen, so without a glyph the quad has no area but still keeps
    // its place in the mesh: unit i owns quad i.
    for (MeshVertex& vertex : quad) {
        vertex.position = {pen.x, pen.y, 0};
        vertex.color = color;
    }
    if (info) {
        auto left = pen.x + float(info->minX), right = pen.x + float(info->maxX);
        auto bottom = pen.y + float(info->minY), top = pen.y + float(info->maxY);
        quad[0].position = {left, bottom, 0};
        quad[0].uv0 = info->uvBottomLeft;
        quad[1].position = {left, top, 0};
        quad[1].uv0 = info->uvTopLeft;
        quad[2].position = {right, top, 0};
        quad[2].uv0 = info->uvTopRight;
        quad[3].position = {right, bottom, 0};
        quad[3].uv0 = info->uvBottomRight;
    }
    mesh.AddQuad(quad);
}
}  // namespace

Text::Text() { SetRaycastTarget(false); }

void Text::SetText(std::string text) {
    if (text == m_text) return;
    m_text = std::move(text);
    SetVerticesDirty();
}

void Text::SetFont(core::Ref<engine::Font> font) {
    if (font == m_font) return;
    m_font = std::move(font);
    // The font also supplies MainTexture, so more than the vertices has to be refreshed.
    SetAllDirty();
}

void Text::SetFontSize(int32_t size) {
    if (size == m_fontSize) return;
    m_fontSize = size;
    SetVerticesDirty();
}

void Text::SetFontStyle(engine::FontStyle style) {
    if (style == m_fontStyle) return;
    m_fontStyle = style;
    SetVerticesDirty();
}

void Text::SetLineSpacing(float spacing) {
    if (spacing == m_lineSpacing) return;
    m_lineSpacing = spacing;
    SetVerticesDirty();
}

bool Text::HasFont() const { return engine::EngineObject::IsAlive(m_font.get()); }

engine::Texture* Text::MainTexture() const {
    engine::Texture* texture = HasFont() ? m_font->GetTexture() : nullptr;
    return texture ? texture : WhiteTexture();
}

void Text::OnEnable() {
    MaskableGraphic::OnEnable();
    // The event is shared by all fonts, hence the comparison with this text's own. The lambda
    // captures this, so OnDisable has to remove it.
    m_rebuiltListener = engine::Font::TextureRebuilt().AddListener([this](engine::Font* font) {
        if (font == m_font.get()) SetVerticesDirty();
    });
}

void Text::OnDisable() {
    engine::Font::TextureRebuilt().RemoveListener(*m_rebuiltListener);
    m_rebuiltListener = nullptr;
    MaskableGraphic::OnDisable();
}

void Text::PopulateMesh(MeshBuilder& mesh) {
    if (!HasFont()) return;
    std::u16string units = core::utf8::ToUtf16(m_text);
    // Requested with the same size and style that LayOut uses to look the glyphs up, and before it
    // does so.
    m_font->RequestCharacters(units, m_fontSize, m_fontStyle);
    core::Rect rect = GetPixelAdjustedRect();
    core::Color32 color = VertexColor(Color());
    // Starts at the top left corner; LayOut drops the pen by the ascent, so a top edge at 50 and
    // an ascent of 12 put the first baseline at 38.
    LayOut(*m_font, units, m_fontSize, m_fontStyle, m_lineSpacing, {rect.XMin(), rect.YMax()},
           [&](const core::Vector2& pen, const engine::CharacterInfo* info) {
               AddGlyph(mesh, pen, info, color);
           });
}

core::Vector2 Text::PreferredSize() const {
    if (!HasFont()) return {};
    std::u16string units = core::utf8::ToUtf16(m_text);
    m_font->RequestCharacters(units, m_fontSize, m_fontStyle);
    return LayOut(*m_font, units, m_fontSize, m_fontStyle, m_lineSpacing, {}, [](auto&&...) {});
}

float Text::PreferredWidth() const { return PreferredSize().x; }

float Text::PreferredHeight() const { return PreferredSize().y; }

}  // namespace tarvix::uikit
