// One frame of WordArt at 10 × 10 half samples on a 100-character text, and of a radar chart rebuilt
// every frame, each beside the bare copy of the same number of vertices into a reused list.
#include <benchmark/benchmark.h>

#include <algorithm>
#include <memory>
#include <string>
#include <vector>

#include "AlternatingRounds.hpp"
#include "platform/engine/Clock.hpp"
#include "platform/engine/FrameLoop.hpp"
#include "platform/engine/GameObject.hpp"
#include "platform/engine/RectTransform.hpp"
#include "platform/engine/Screen.hpp"
#include "platform/uikit/Canvas.hpp"
#include "platform/uikit/CanvasRebuild.hpp"
#include "platform/uikit/FixedMetricFont.hpp"
#include "platform/uikit/Text.hpp"
#include "ui/effects/Vesk_RadarChart.hpp"
#include "ui/effects/WordArt.hpp"

namespace {

using namespace tarvix;

// The newline counts as one of the characters: the text is 49 x, a line break and 50 y.
constexpr int kCharacters = 100;
constexpr int kChartAxes = 6;

// A fresh engine and a canvas on a 1280 x 720 screen.
struct Screen {
    // The frame loop is reset before the canvas is made and again in the destructor, so each
    // benchmark starts from a fresh one.
    Screen() {
        engine::FrameLoop::Reset(std::make_shared<engine::ManualClock>());
        engine::Screen::SetSize(1280, 720);
        canvas = core::MakeRef<engine::GameObject>("canvas")->AddComponent<uikit::Canvas>();
    }
    ~Screen() { engine::FrameLoop::Reset(); }

    // Makes an object with a RectTransform of the given size, puts it under the canvas and adds
    // the component T last, so T joins an object that is already sized and parented.
    template <class T>
    core::Ref<T> Add(const char* name, core::Vector2 size) {
        auto object = core::MakeRef<engine::GameObject>(name);
        object->AddComponent<engine::RectTransform>()->SetSizeDelta(size);
        object->GetTransform()->SetParent(canvas->GetTransform(), false);
        return object->AddComponent<T>();
    }

    core::Ref<uikit::Canvas> canvas;
};

// The baseline: `count` vertices copied from `source` (repeated) into a list reused across frames.
auto CopyOf(const std::vector<uikit::MeshVertex>& source, size_t count) {
    // source is held by reference, so the vector must outlive the returned callable. list belongs
    // to the callable, and mutable lets it keep its capacity from call to call, so only the first
    // call allocates.
    return [&source, count, list = std::vector<uikit::MeshVertex>()]() mutable {
        list.clear();
        list.reserve(count);
        while (list.size() < count) {
            // Takes the whole source until less than that is left: 600 vertices for a count of
            // 1,500 go in as 600, 600 and 300. The source must not be empty when count is above
            // zero, or the loop would make no progress.
            const size_t take = std::min(source.size(), count - list.size());
            list.insert(list.end(), source.begin(), source.begin() + static_cast<std::ptrdiff_t>(take));
        }
        benchmark::DoNotOptimize(list.data());
    };
}

// The text's stream: six vertices per character.
std::vector<uikit::MeshVertex> StreamOf(const uikit::Graphic& graphic) {
    std::vector<uikit::MeshVertex> stream;
    graphic.Mesh().ReadTriangleStream(stream);
    return stream;
}

void BM_WordArtFrame(benchmark::State& state) {
    Screen screen;
    auto text = screen.Add<uikit::Text>("text", {1200, 600});
    text->SetFont(core::MakeRef<uikit::FixedMetricFont>("fixed", 20));
    text->SetText(std::string(kCharacters / 2 - 1, 'x') + "\n" + std::string(kCharacters / 2, 'y'));
    // Builds the text's mesh so that the next line has something to read. The stream is taken
    // before WordArt is added, so it holds the plain text alone.
    uikit::CanvasRebuild::Run();
    const std::vector<uikit::MeshVertex> plain = StreamOf(*text);
    auto art = text->GetGameObject()->AddComponent<ui::WordArt>();
    art->SetHalfSampleCountX(10);
    art->SetHalfSampleCountY(10);
    // A half count of 10 means 2 * 10 + 1 = 21 samples along each axis, so each plain vertex is
    // counted 441 times. The figure is calculated, not read from the mesh, and must follow the two
    // half counts set above.
    const size_t drawn = plain.size() * 21 * 21;
    auto frame = [&] {
        // Without the mark the rebuild would find the text unchanged, and the frame would not
        // include the effect's work.
        text->SetVerticesDirty();
        uikit::CanvasRebuild::Run();
        benchmark::DoNotOptimize(text->Mesh().VertexCount());
    };
    // frame does a single rebuild per call, hence the 1; the radar chart benchmark leaves this
    // argument out and repeats kCallsPerRound times inside its own lambdas.
    bench::compare(state, frame, CopyOf(plain, drawn), 1);
    state.counters["vertices"] = static_cast<double>(drawn);
}
BENCHMARK(BM_WordArtFrame)->Unit(benchmark::kMillisecond);

void BM_RadarChartFrame(benchmark::State& state) {
    Screen screen;
    auto chart = screen.Add<ui::Vesk_RadarChart>("chart", {200, 200});
    // The point count is set before the two Init calls and the frame step, so the chart is set up
    // with six axes by the time its vertices are read.
    chart->_pointCount = kChartAxes;
    chart->InitPoint();
    chart->InitHandlers();
    engine::FrameLoop::Step();
    // Copies the vertices, so the baseline's source stays fixed while the timed frames rebuild the
    // chart's mesh.
    const std::vector<uikit::MeshVertex> vertices = chart->Mesh().Vertices();
    auto frame = [&] {
        for (int i = 0; i < bench::kCallsPerRound; ++i) {
            chart->SetVerticesDirty();  // what the chart's Update does every frame
            uikit::CanvasRebuild::Run();
            benchmark::DoNotOptimize(chart->Mesh().IndexCount());
        }
    };
    auto copy = CopyOf(vertices, vertices.size());
    // Calls copy by reference, so its list is reused across rounds, and repeats it as often as
    // frame repeats the rebuild, which keeps the two sides comparable.
    auto copies = [&] {
        for (int i = 0; i < bench::kCallsPerRound; ++i) copy();
    };
    bench::compare(state, frame, copies);
    state.counters["vertices"] = static_cast<double>(vertices.size());
}
BENCHMARK(BM_RadarChartFrame);

}  // namespace
