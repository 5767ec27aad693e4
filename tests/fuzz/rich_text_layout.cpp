// Fuzzes the rich-text layout on the fixed-metric font: any markup and settings lay out and write a
// mesh without throwing, with four vertices a quad (five quads each with the outline).
#include <cstddef>
#include <cstdint>
#include <string_view>

#include "platform/core/Utf8.hpp"
#include "platform/engine/FrameLoop.hpp"
#include "platform/uikit/FixedMetricFont.hpp"
#include "ui/richtext/RichTextKinds.hpp"
#include "ui/richtext/RichTextLayout.hpp"
#include "ui/richtext/RichTextParser.hpp"

namespace {

using namespace tarvix::ui::richtext;

// Built once and kept for all inputs, so the pools, layout and mesh carry over from one input to
// the next. The pools are declared before the layout because it is constructed with them and
// members initialise in declaration order.
struct Rig {
    Rig() {
        tarvix::engine::FrameLoop::Reset();
        font = tarvix::core::MakeRef<tarvix::uikit::FixedMetricFont>();
        parser.Init();
        assets["Assets/QyvRichText/Atlas/i5.png"] = {nullptr, 30, 20};
        assets["ui,icon"] = {nullptr, 12, 50};
        assets["ui,icon,1e30,-4"] = {nullptr, 12, 50};
    }
    tarvix::core::Ref<tarvix::uikit::FixedMetricFont> font;
    RichTextParser<QyvKind> parser;
    RichTextPools pools;
    RichTextLayout layout{pools};
    AssetDict assets;
    tarvix::uikit::MeshBuilder mesh;
};

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    if (size < 4) return 0;
    static Rig rig;
    LayoutSettings& settings = rig.layout.settings;
    // The low four bits of the first byte are independent switches: 0x05 sets horizontalOverflow
    // and isNeedOutLine and clears the other two.
    settings.horizontalOverflow = data[0] & 1;
    settings.verticalOverflow = (data[0] >> 1) & 1;
    settings.isNeedOutLine = (data[0] >> 2) & 1;
    settings.isCustomWidthToNewLine = (data[0] >> 3) & 1;
    // The remainders bound the settings: alignment 0 to 8, fontSize 1 to 64, and offCharX -4 to
    // 11, so negative offsets are covered too.
    settings.alignment = data[1] % 9;
    settings.fontSize = 1 + data[2] % 64;
    settings.offCharX = static_cast<float>(data[3] % 16) - 4;
    const std::u16string units =
        tarvix::core::utf8::ToUtf16(std::string_view(reinterpret_cast<const char*>(data) + 4, size - 4));
    rig.parser.Parse(units, true);
    LayoutInput input{rig.font.get(), &rig.parser.Result(), &rig.assets, RichTextStatics<QyvKind>::Formats(),
                      {300, 120},     {0.5f, 0.5f},         nullptr};
    rig.layout.UpdateLines(input);
    rig.layout.PopulateMesh(rig.mesh);
    size_t quads = 0;
    for (const auto& line : rig.layout.Lines()) quads += line->charDatas.size();
    // Three charDatas entries must give 3 * 5 * 4 = 60 vertices with the outline and 12 without
    // it.
    const size_t copies = settings.isNeedOutLine ? 5 : 1;
    if (rig.mesh.VertexCount() != static_cast<int32_t>(quads * copies * 4)) __builtin_trap();
    return 0;
}
