// RichTextLayout: the walk over the parsed text, line placement and the mesh.
#include "ui/richtext/RichTextLayout.hpp"

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <optional>

#include "platform/core/Utf8.hpp"
#include "platform/uikit/Graphic.hpp"
#include "ui/richtext/RichTextNumbers.hpp"

namespace tarvix::ui::richtext {

namespace {

using Codes = RichTextCodes;
using engine::CharacterInfo;
using engine::FontStyle;

constexpr char16_t kBlock = u'\u2587';
constexpr std::u16string_view kWireGlyphs = u"\u2587_";

using core::utf8::IsHighSurrogate;
using core::utf8::IsLowSurrogate;

uikit::MeshVertex Vertex(float x, float y, float z, core::Color32 color, core::Vector2 uv) {
    uikit::MeshVertex vertex;
    vertex.position = {x, y, z};
    vertex.normal = {};
    vertex.tangent = {};
    vertex.color = color;
    vertex.uv0 = uv;
    return vertex;
}

// One colour from 8 hex digits RRGGBBAA, or from 6 with alpha 255; nothing when one is not hex.
std::optional<core::Color> HexColor(std::u16string_view digits) {
    uint8_t bytes[4] = {0, 0, 0, 255};
    for (size_t i = 0; i * 2 < digits.size() && i < 4; ++i) {
        const std::optional<uint8_t> byte = ParseHexByte(digits[i * 2], digits[i * 2 + 1]);
        if (!byte) return std::nullopt;
        bytes[i] = *byte;
    }
    return core::Color(bytes[0] / 255.0f, bytes[1] / 255.0f, bytes[2] / 255.0f, bytes[3] / 255.0f);
}

}  // namespace

void RichTextPools::Release(std::unique_ptr<LineData> line) {
    for (auto& record : line->charDatas) {
        record->cType = CharType::Normal;
        chars.Put(std::move(record));
    }
    for (auto& record : line->assetDatas) {
        record->assetPath.clear();
        record->aType = 0;
        record->obj = nullptr;
        record->x = record->y = record->width = record->height = 0;
        assets.Put(std::move(record));
    }
    for (auto& record : line->linkDatas) {
        record->xMin = record->xMax = record->yMin = record->yMax = 0;
        record->arg.clear();
        links.Put(std::move(record));
    }
    line->charDatas.clear();
    line->assetDatas.clear();
    line->linkDatas.clear();
    line->x = line->y = line->z = line->width = line->height = 0;
    line->charMaxHeight = line->charMinY = line->charMaxY = 0;
    line->owner = nullptr;
    lines.Put(std::move(line));
}

// One walk of the parsed text: the style state, the open wire and link records and the line being
// filled.
class RichTextLayout::Pass {
public:
    Pass(RichTextLayout& layout, const LayoutInput& input)
        : m_layout(layout), m_set(layout.settings), m_in(input), m_font(*input.font) {}

    void Run() {
        const float W = m_in.size.x;
        m_wrapWidth = m_set.isCustomWidthToNewLine ? m_set.customWidthToNewLine : W;
        m_font.RequestCharacters(kWireGlyphs, m_set.fontSize, FontStyle::Normal);
        m_top = m_bottom = m_set.tColor;
        m_size = m_set.fontSize;
        const std::u16string& text = m_in.parsed->text;
        if (!text.empty()) {
            m_line = NewLine();
            Walk(text);
        }
        m_layout.m_preferredHeight = std::max(m_total - m_set.lineSpacing, 0.0f);
        if (m_line) m_layout.m_pools.Release(std::move(m_line));  // cut off by the truncation
        DropLink();
        Place();
    }

private:
    void Walk(const std::u16string& text) {
        const std::vector<int32_t>& mask = m_in.parsed->mask;
        for (size_t k = 0; k < text.size();) {
            const int32_t m = mask[k];
            const int32_t code = m / Codes::RICHTEXT_MULL_BASE * Codes::RICHTEXT_MULL_BASE;
            const size_t n = static_cast<size_t>(m % Codes::RICHTEXT_MULL_BASE);
            const bool skip = m != 0 && Tag(code, n, k);
            if (m_stopped) return;
            if (skip) {
                k += std::max<size_t>(n, 1);
                continue;
            }
            if (IsLowSurrogate(text[k]) && k > 0 && IsHighSurrogate(text[k - 1])) {
                ++k;  // drawn with its high surrogate
                continue;
            }
            LayOutCharacter(text, k);
            if (m_stopped) return;
            ++k;
        }
    }

    // What a tag does: true to skip it, false to draw its text.
    bool Tag(int32_t code, size_t n, size_t k) {
        const std::u16string_view param = m_in.parsed->params.Find(static_cast<int32_t>(k));
        switch (code) {
            case Codes::RICHTEXT_COLOR_BASE:
                return PushColor(param, n == Codes::FIXED_LEN_COLOR_BLOCK,
                                 n == Codes::FIXED_LEN_COLOR_MORPH_BLOCK);
            case Codes::RICHTEXT_COLOR_BASE2:
                return PushColor(param,
                                 n == Codes::FIXED_LEN_COLOR_BLOCK2 || n == Codes::FIXED_LEN_COLOR_BLOCK3,
                                 n == Codes::FIXED_LEN_COLOR_MORPH_BLOCK2);
            case Codes::RICHTEXT_COLOR_END:
                if (!m_layout.m_colors.empty()) m_layout.m_colors.pop_back();
                m_top = m_bottom = m_layout.m_colors.empty() ? m_set.tColor : m_layout.m_colors.back();
                SplitUnderline();
                return true;
            case Codes::RICHTEXT_LINK_BASE:
                DropLink();
                m_link = m_layout.m_pools.links.Get();
                m_link->arg.clear();
                core::utf8::AppendUtf16(m_link->arg, param);
                m_link->xMin = m_pen;
                return true;
            case Codes::RICHTEXT_LINK_END:
                if (!m_link) return false;
                AddLink(m_pen - m_set.offCharX);
                m_top = m_bottom = m_set.tColor;
                return true;
            case Codes::RICHTEXT_UNDER_LINE_BASE:
                m_underline = WireData{WireType::UnderWire, m_pen, 0, uikit::VertexColor(m_top)};
                return true;
            case Codes::RICHTEXT_UNDER_LINE_END:
                return CloseWire(m_underline);
            case Codes::RICHTEXT_DELETE_LINE_BASE:
                m_strike = WireData{WireType::DeleteWire, m_pen, 0, uikit::VertexColor(m_set.tColor)};
                return true;
            case Codes::RICHTEXT_DELETE_LINE_END:
                return CloseWire(m_strike);
            case Codes::RICHTEXT_BOLD_BASE:
                m_style = m_style == 2 ? 3 : 1;
                return true;
            case Codes::RICHTEXT_BOLD_END:
                m_style = m_style == 2 || m_style == 3 ? 2 : 0;
                return true;
            case Codes::RICHTEXT_ITALIC_BASE:
                m_style = m_style == 1 ? 3 : 2;
                return true;
            case Codes::RICHTEXT_ITALIC_END:
                m_style = m_style == 1 || m_style == 3 ? 1 : 0;
                return true;
            case Codes::RICHTEXT_SIZE_BASE: {
                const std::optional<int32_t> size = ParseInt32(param);
                if (!size || *size < 1 || *size > kMaxTagFontSize) return false;
                m_size = *size;
                return true;
            }
            case Codes::RICHTEXT_SIZE_END:
                m_size = m_set.fontSize;
                return true;
            case Codes::RICHTEXT_EMOTE_BASE:
                return Emote(param, k);
            case Codes::RICHTEXT_RES_PATH_BASE:
                return Resource(param, k);
            default:
                return false;
        }
    }

    // A colour tag: one colour when `single`, a top-to-bottom pair when `pair`; any other length or a
    // digit that is not hex changes nothing. The tag is skipped either way.
    bool PushColor(std::u16string_view param, bool single, bool pair) {
        std::optional<core::Color> top, bottom;
        if (single) top = bottom = HexColor(param);
        if (pair) {
            top = HexColor(param.substr(0, 8));
            bottom = HexColor(param.substr(8, 8));
        }
        if (top && bottom) {
            m_top = *top;
            m_bottom = *bottom;
            m_layout.m_colors.push_back(m_top);
        }
        SplitUnderline();
        return true;
    }

    void SplitUnderline() {
        if (!m_underline) return;
        m_underline->endX = m_pen - m_set.offCharX;
        const bool drawn = AddWire(*m_underline);
        m_underline = WireData{WireType::UnderWire, drawn ? m_pen - m_set.offCharX : m_pen, 0,
                               uikit::VertexColor(m_top)};
    }

    bool CloseWire(std::optional<WireData>& wire) {
        if (!wire) return false;
        wire->endX = m_pen - m_set.offCharX;
        AddWire(*wire);
        wire.reset();
        return true;
    }

    bool Emote(std::u16string_view param, size_t k) {
        const std::optional<int32_t> id = ParseInt32(param);
        if (!id) return false;
        const bool animated = Codes::GetEmoteType(*id) == Codes::RICHTEXT_ANIM_EMOTE_BASE;
        FormatKey(m_layout.m_keyScratch, animated ? m_in.formats.animated : m_in.formats.sprite, param);
        auto found = m_in.assets->find(m_layout.m_keyScratch);
        if (found == m_in.assets->end()) return false;
        LayOutAsset(found->first, animated ? Codes::RICHTEXT_ANIM_EMOTE_BASE : Codes::RICHTEXT_EMOTE_BASE,
                    found->second, found->second.width, found->second.height, k);
        return true;
    }

    // A width or height field that is not a number keeps the asset's stored size.
    bool Resource(std::u16string_view param, size_t k) {
        m_layout.m_keyScratch.clear();
        core::utf8::AppendUtf16(m_layout.m_keyScratch, param);
        auto found = m_in.assets->find(m_layout.m_keyScratch);
        if (found == m_in.assets->end()) return false;
        float width = found->second.width, height = found->second.height;
        std::u16string_view rest = param;
        for (int field = 0; field < 4; ++field) {
            const size_t comma = rest.find(u',');
            const std::u16string_view value = rest.substr(0, comma);
            if (field == 2) width = ParseDecimal(value).value_or(width);
            if (field == 3) height = ParseDecimal(value).value_or(height);
            if (comma == std::u16string_view::npos) break;
            rest.remove_prefix(comma + 1);
        }
        LayOutAsset(found->first, Codes::RICHTEXT_RES_PATH_BASE, found->second, width, height, k);
        return true;
    }

    void LayOutAsset(const std::string& key, int32_t type, const PreloadedAsset& asset, float width,
                     float height, size_t k) {
        BreakIfNeeded(width, false, k);
        if (m_stopped) return;
        std::unique_ptr<AssetData> record = m_layout.m_pools.assets.Get();
        record->assetPath = key;
        record->aType = type;
        record->obj = asset.obj;
        record->width = width;
        record->height = height;
        record->x = m_pen;
        m_current->height = std::max(m_current->height, height);
        m_current->assetDatas.push_back(std::move(record));
        m_pen += width + m_set.offCharX;
    }

    void LayOutCharacter(const std::u16string& text, size_t k) {
        const char16_t unit = text[k];
        const bool pair = IsHighSurrogate(unit) && k + 1 < text.size() && IsLowSurrogate(text[k + 1]);
        const std::u16string_view units(text.data() + k, pair ? 2 : 1);
        const char32_t character =
            pair ? 0x10000 + ((char32_t(unit) - 0xD800) << 10) + (char32_t(text[k + 1]) - 0xDC00) : unit;
        const FontStyle style = static_cast<FontStyle>(m_style);
        m_font.RequestCharacters(units, m_size, style);
        CharacterInfo glyph;
        if (!m_font.GetCharacterInfo(character, glyph, m_size, style)) glyph = CharacterInfo{};
        const bool lineBreak = unit == u'\n';
        float advance = static_cast<float>(glyph.advance);
        if (BreakIfNeeded(advance, lineBreak, k) && lineBreak) advance = 0;
        if (m_stopped) return;
        if (unit != u' ' && unit != u'\t')
            AddChar(glyph, lineBreak, m_pen + static_cast<float>(glyph.minX),
                    m_pen + static_cast<float>(glyph.maxX));
        m_pen += advance + m_set.offCharX;
    }

    // Ends the line before an item of `advance` when it does not fit or is a line break; true when
    // it did.
    bool BreakIfNeeded(float advance, bool lineBreak, size_t k) {
        const bool wrap = m_set.horizontalOverflow == 0 && m_wrapWidth <= m_pen + advance;
        if ((!wrap && !lineBreak) || !m_line) return false;
        const float end = m_pen - m_set.offCharX;
        m_line->width = std::max(end, 0.0f);
        if (m_underline) {
            m_underline->endX = end;
            AddWire(*m_underline);
            m_underline->beginX = 0;
        }
        if (m_strike) {
            m_strike->endX = end;
            AddWire(*m_strike);
            m_strike->beginX = 0;
        }
        if (m_link) {
            std::unique_ptr<LinkData> next = m_layout.m_pools.links.Get();
            next->arg = m_link->arg;
            next->xMin = 0;
            AddLink(end);
            m_link = std::move(next);
        }
        m_total += m_line->height;
        if (m_set.verticalOverflow == 0 && m_total > m_in.size.y) {
            m_stopped = true;
            return true;
        }
        m_layout.m_preferredWidth = std::max(m_layout.m_preferredWidth, m_line->width);
        m_total += m_set.lineSpacing;
        m_layout.m_lines.push_back(std::move(m_line));
        if (k + 1 < m_in.parsed->text.size()) m_line = NewLine();
        m_pen = 0;
        return true;
    }

    std::unique_ptr<LineData> NewLine() {
        std::unique_ptr<LineData> line = m_layout.m_pools.lines.Get();
        line->owner = m_in.owner;
        line->height = m_set.lineHeght;
        m_current = line.get();
        return line;
    }

    // The glyph quad of one character on the line being filled (a line break only widens its extents).
    void AddChar(const CharacterInfo& glyph, bool lineBreak, float beginX, float endX) {
        LineData& line = *m_current;
        const float minY = static_cast<float>(glyph.minY), maxY = static_cast<float>(glyph.maxY);
        line.charMinY = std::min(line.charMinY, minY);
        line.charMaxY = std::max(line.charMaxY, maxY);
        line.charMaxHeight = std::max(line.charMaxHeight, line.charMaxY - line.charMinY);
        line.height = std::max(line.height, line.charMaxHeight);
        if (lineBreak) return;
        std::unique_ptr<CharData> record = m_layout.m_pools.chars.Get();
        record->cType = CharType::Normal;
        const core::Color32 top = uikit::VertexColor(m_top), bottom = uikit::VertexColor(m_bottom);
        record->vertices = {Vertex(beginX, maxY, line.z, top, glyph.uvTopLeft),
                            Vertex(endX, maxY, line.z, top, glyph.uvTopRight),
                            Vertex(endX, minY, line.z, bottom, glyph.uvBottomRight),
                            Vertex(beginX, minY, line.z, bottom, glyph.uvBottomLeft)};
        line.charDatas.push_back(std::move(record));
    }

    // A wire quad from beginX to endX, as thick as half the "_" glyph, sampling the inside of "▇".
    bool AddWire(const WireData& wire) {
        if (wire.beginX > wire.endX) return false;
        CharacterInfo underscore, block;
        m_font.GetCharacterInfo(U'_', underscore, m_set.fontSize, FontStyle::Normal);
        m_font.GetCharacterInfo(kBlock, block, m_set.fontSize, FontStyle::Normal);
        const float h = static_cast<float>(underscore.maxY / 2 - underscore.minY / 2);
        const float du = (block.uvTopRight.x - block.uvTopLeft.x) / 4;
        const float dv = (block.uvTopLeft.y - block.uvBottomLeft.y) / 4;
        LineData& line = *m_current;
        std::unique_ptr<CharData> record = m_layout.m_pools.chars.Get();
        record->cType = wire.wireType == WireType::UnderWire ? CharType::UnderWire : CharType::DeleteWire;
        record->vertices = {
            Vertex(wire.beginX, h, line.z, wire.uColor, block.uvTopLeft + core::Vector2{du, -dv}),
            Vertex(wire.endX, h, line.z, wire.uColor, block.uvTopRight + core::Vector2{-du, -dv}),
            Vertex(wire.endX, 0, line.z, wire.uColor, block.uvBottomRight + core::Vector2{-du, dv}),
            Vertex(wire.beginX, 0, line.z, wire.uColor, block.uvBottomLeft + core::Vector2{du, dv})};
        line.charDatas.push_back(std::move(record));
        return true;
    }

    void AddLink(float endX) {
        m_link->xMax = endX;
        m_current->linkDatas.push_back(std::move(m_link));
    }

    // An open link that is replaced or left open at the end goes back to the pool unused.
    void DropLink() {
        if (!m_link) return;
        m_link->arg.clear();
        m_link->xMin = m_link->xMax = 0;
        m_layout.m_pools.links.Put(std::move(m_link));
    }

    // Steps 9 and 10: each kept line's place by the alignment, then its records moved there.
    void Place() {
        const float W = m_in.size.x, H = m_in.size.y;
        const float px = m_in.pivot.x, py = m_in.pivot.y;
        const int32_t row = m_set.alignment / 3, column = m_set.alignment % 3;
        float t = H * (1 - py);
        const float spare = H - m_layout.m_preferredHeight;
        if (row == 1) t = std::min(t, t - spare / 2);
        if (row == 2) t = std::min(t, t - spare);
        for (const std::unique_ptr<LineData>& line : m_layout.m_lines) {
            line->x = column == 0   ? -W * px
                      : column == 1 ? (W - line->width) / 2 - W * px
                                    : W - line->width - W * px;
            line->y = t;
            Finish(*line);
            t -= line->height + m_set.lineSpacing;
        }
    }

    // OnFinish: the line's records from line space into the component's space.
    static void Finish(LineData& line) {
        const float b = line.y - line.height;
        for (const std::unique_ptr<CharData>& quad : line.charDatas) {
            const float d = quad->cType == CharType::Normal       ? std::abs(line.charMinY)
                            : quad->cType == CharType::DeleteWire ? line.charMaxHeight / 2
                                                                  : -1.0f;
            for (uikit::MeshVertex& vertex : quad->vertices) {
                vertex.position.x += line.x;
                vertex.position.y += b + d;
            }
            quad->cType = CharType::Normal;
        }
        for (const std::unique_ptr<AssetData>& asset : line.assetDatas) {
            asset->x = line.x + asset->x + asset->width / 2;
            asset->y = b + asset->height / 2;
        }
        for (const std::unique_ptr<LinkData>& link : line.linkDatas) {
            link->xMin += line.x;
            link->xMax += line.x;
            link->yMin = b;
            link->yMax = b + line.charMaxHeight;
        }
    }

    RichTextLayout& m_layout;
    const LayoutSettings& m_set;
    const LayoutInput& m_in;
    engine::Font& m_font;
    float m_wrapWidth = 0;
    core::Color m_top, m_bottom;  // the vertex colours of the next glyph
    int32_t m_size = 0;           // the current font size
    int32_t m_style = 0;          // 0 normal, 1 bold, 2 italic, 3 both
    std::optional<WireData> m_underline, m_strike;
    std::unique_ptr<LinkData> m_link;  // the open link, or null
    std::unique_ptr<LineData> m_line;  // the line being filled, until kept
    LineData* m_current = nullptr;     // the line records go to: the one being filled, or the last kept
    float m_pen = 0;
    float m_total = 0;  // running total height
    bool m_stopped = false;
};

RichTextLayout::~RichTextLayout() { ReleaseLines(); }

void RichTextLayout::ReleaseLines() {
    for (std::unique_ptr<LineData>& line : m_lines) m_pools.Release(std::move(line));
    m_lines.clear();
}

bool RichTextLayout::UpdateLines(const LayoutInput& input) {
    ReleaseLines();
    m_colors.clear();
    m_preferredWidth = m_preferredHeight = 0;
    if (!engine::EngineObject::IsAlive(input.font) || !input.parsed || !input.assets) return false;
    Pass(*this, input).Run();
    return true;
}

void RichTextLayout::PopulateMesh(uikit::MeshBuilder& mesh) const {
    static constexpr core::Vector2 kShifts[4] = {{1, 1}, {1, -1}, {-1, -1}, {-1, 1}};
    mesh.Clear();
    int32_t j = 0;
    const core::Color32 outline = uikit::VertexColor(settings.outLineColor);
    auto write = [&](const std::array<uikit::MeshVertex, 4>& quad, const core::Vector2* shift) {
        for (uikit::MeshVertex vertex : quad) {
            if (shift) {
                vertex.position.x += shift->x;
                vertex.position.y += shift->y;
                vertex.color = outline;
            }
            mesh.AddVertex(vertex);
        }
        mesh.AddTriangle(4 * j, 4 * j + 1, 4 * j + 2);
        mesh.AddTriangle(4 * j, 4 * j + 2, 4 * j + 3);
        ++j;
    };
    for (const std::unique_ptr<LineData>& line : m_lines) {
        for (const std::unique_ptr<CharData>& quad : line->charDatas) {
            if (settings.isNeedOutLine)
                for (const core::Vector2& shift : kShifts) write(quad->vertices, &shift);
            write(quad->vertices, nullptr);
        }
    }
}

}  // namespace tarvix::ui::richtext
