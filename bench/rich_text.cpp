// Parsing and laying out 1,000 UTF-16 units of mixed rich-text markup, per unit, beside laying out the
// same text as plain text (markup off), with and without the outline; the heap allocations of a warm
// round are counted.
#include <benchmark/benchmark.h>

#include <memory>
#include <string>

#include "CountedAllocations.hpp"
#include "platform/engine/Clock.hpp"
#include "platform/engine/FrameLoop.hpp"
#include "platform/uikit/FixedMetricFont.hpp"
#include "ui/richtext/RichTextKinds.hpp"
#include "ui/richtext/RichTextLayout.hpp"
#include "ui/richtext/RichTextParser.hpp"

namespace {

using namespace tarvix;
using namespace tarvix::ui::richtext;

constexpr size_t kUnits = 1'000;

// Colours, a gradient, bold, underline, strike-through, sizes, links, an emote and line breaks.
std::u16string MixedMarkup() {
    const std::u16string piece =
        u"<color=#ff8040>ab</color> <b>cd</b> <u>ef</u> <color=ffff00ff0040ffff>gh</color> <d>ij</d> "
        u"<size=24>k</size> <url=shop>buy</url> <emote=5> <i>lm</i><r>";
    std::u16string text;
    while (text.size() + piece.size() <= kUnits) text += piece;
    text.append(kUnits - text.size(), u'z');
    return text;
}

struct Scene {
    Scene() {
        engine::FrameLoop::Reset(std::make_shared<engine::ManualClock>());
        font = core::MakeRef<uikit::FixedMetricFont>();
        parser.Init();
        assets["Assets/QyvRichText/Atlas/i5.png"] = {nullptr, 30, 30};
    }
    ~Scene() { engine::FrameLoop::Reset(); }

    void Round(const std::u16string& text, bool rich) {
        parser.Parse(text, rich);
        LayoutInput input{font.get(),  &parser.Result(), &assets, RichTextStatics<QyvKind>::Formats(),
                          {600, 4000}, {0.5f, 0.5f},     nullptr};
        layout.UpdateLines(input);
        layout.PopulateMesh(mesh);
    }

    core::Ref<uikit::FixedMetricFont> font;
    RichTextParser<QyvKind> parser;
    RichTextPools pools;
    RichTextLayout layout{pools};
    AssetDict assets;
    uikit::MeshBuilder mesh;
};

void LayOut(benchmark::State& state, bool rich, bool outline) {
    Scene scene;
    scene.layout.settings.isNeedOutLine = outline;
    const std::u16string text = MixedMarkup();
    // Warm: pools, glyphs and buffers grown. Pooled lines come back in another order, so a few rounds
    // pass before every line's record lists have grown to the largest line's needs.
    for (int round = 0; round < 8; ++round) scene.Round(text, rich);
    const long before = bench::allocationCount();
    scene.Round(text, rich);
    const long warmRound = bench::allocationCount() - before;
    for (auto _ : state) {
        scene.Round(text, rich);
        benchmark::DoNotOptimize(scene.mesh.VertexCount());
    }
    state.SetItemsProcessed(static_cast<int64_t>(state.iterations() * kUnits));
    state.counters["per_unit"] = benchmark::Counter(
        kUnits, benchmark::Counter::kIsIterationInvariantRate | benchmark::Counter::kInvert);
    state.counters["allocations_warm_round"] = static_cast<double>(warmRound);
    state.counters["vertices"] = scene.mesh.VertexCount();
}

void BM_MixedMarkup(benchmark::State& state) { LayOut(state, true, false); }
void BM_MixedMarkupOutlined(benchmark::State& state) { LayOut(state, true, true); }
void BM_PlainTextBaseline(benchmark::State& state) { LayOut(state, false, false); }
void BM_PlainTextBaselineOutlined(benchmark::State& state) { LayOut(state, false, true); }

BENCHMARK(BM_MixedMarkup);
BENCHMARK(BM_MixedMarkupOutlined);
BENCHMARK(BM_PlainTextBaseline);
BENCHMARK(BM_PlainTextBaselineOutlined);

}  // namespace
