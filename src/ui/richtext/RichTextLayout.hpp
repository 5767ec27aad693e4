// RichTextLayout: parsed markup into lines of glyph, wire and asset records, and those into a mesh.
#pragma once

#include <map>
#include <memory>
#include <string>
#include <vector>

#include "platform/core/Color.hpp"
#include "platform/engine/assets/Font.hpp"
#include "platform/uikit/MeshBuilder.hpp"
#include "ui/richtext/RichTextParse.hpp"
#include "ui/richtext/RichTextRecords.hpp"

namespace tarvix::ui::richtext {

// A preloaded inline asset: the object and its displayed size.
struct PreloadedAsset {
    core::Ref<engine::EngineObject> obj;
    float width = 0;
    float height = 0;
};
using AssetDict = std::map<std::string, PreloadedAsset, std::less<>>;

// The display settings the layout reads (the component's properties).
struct LayoutSettings {
    int32_t fontSize = 28;
    float lineHeght = 40;  // the minimum line height; name kept for compatibility with the scripts
    float lineSpacing = 0;
    float offCharX = 8;  // gap after every glyph and asset
    bool isCustomWidthToNewLine = false;
    float customWidthToNewLine = 100;
    bool isNeedOutLine = false;
    core::Color outLineColor = core::Color::Black();
    core::Color tColor = core::Color::Black();  // the text colour
    int32_t horizontalOverflow = 0;             // 0 wrap, 1 overflow
    int32_t verticalOverflow = 0;               // 0 truncate, 1 overflow
    int32_t alignment = 0;                      // upper-left 0 ... lower-right 8, row-major
};

// What one layout reads besides the settings.
struct LayoutInput {
    engine::Font* font = nullptr;  // null: nothing is laid out
    const ParseState* parsed = nullptr;
    const AssetDict* assets = nullptr;
    EmoteFormats formats;
    core::Vector2 size;   // the rectangle's width and height
    core::Vector2 pivot;  // the rectangle's pivot
    const void* owner = nullptr;
};

// The largest size a size tag may ask for: other players write the markup, and a glyph's image
// grows with the square of its size.
inline constexpr int32_t kMaxTagFontSize = 512;

// A layout rebuilt from scratch by each UpdateLines; its records come from and go back to `pools`.
// Main thread only.
class RichTextLayout {
public:
    explicit RichTextLayout(RichTextPools& pools) : m_pools(pools) {}
    ~RichTextLayout();
    RichTextLayout(const RichTextLayout&) = delete;
    RichTextLayout& operator=(const RichTextLayout&) = delete;

    // Lays out the whole text again; false when there is no font (the mesh need not change).
    bool UpdateLines(const LayoutInput& input);
    // Writes every line's quads, each four times shifted in the outline colour first when the
    // outline is on.
    void PopulateMesh(uikit::MeshBuilder& mesh) const;
    // Returns every line to the pools.
    void ReleaseLines();

    LayoutSettings settings;
    const std::vector<std::unique_ptr<LineData>>& Lines() const { return m_lines; }
    float PreferredWidth() const { return m_preferredWidth; }
    float PreferredHeight() const { return m_preferredHeight; }
    const std::vector<core::Color>& Colors() const { return m_colors; }

private:
    class Pass;

    RichTextPools& m_pools;
    std::vector<std::unique_ptr<LineData>> m_lines;  // m_Lines
    float m_preferredWidth = 0;
    float m_preferredHeight = 0;
    std::vector<core::Color> m_colors;  // the colour stack
    std::string m_keyScratch;           // emote keys, reused
};

}  // namespace tarvix::ui::richtext
