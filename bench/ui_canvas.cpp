// The canvas rebuild of 1,000 graphics (every one changed, with and without a shadow effect, and none
// changed) against a baseline that writes the same 1,000 quads into one reused vertex array.
#include <benchmark/benchmark.h>

#include <memory>
#include <vector>

#include "platform/engine/Clock.hpp"
#include "platform/engine/FrameLoop.hpp"
#include "platform/engine/GameObject.hpp"
#include "platform/engine/RectTransform.hpp"
#include "platform/engine/Screen.hpp"
#include "platform/uikit/Canvas.hpp"
#include "platform/uikit/CanvasRebuild.hpp"
#include "platform/uikit/Image.hpp"
#include "platform/uikit/ShadowEffect.hpp"

namespace {

using namespace tarvix;

// Sets both the number of images in the scene and the number of quads in the baseline, so their
// per-graphic figures stay comparable.
constexpr int kGraphics = 1'000;

// 1,000 images of 20 x 20 on one canvas, each built once.
struct CanvasOfImages {
    // Resets the frame loop and sets the screen size before any object exists, then builds the
    // images under the canvas. The closing Run does the first build here, which keeps it out of
    // the timed loops that use the scene.
    explicit CanvasOfImages(bool shadowed) {
        engine::FrameLoop::Reset(std::make_shared<engine::ManualClock>());
        engine::Screen::SetSize(1280, 720);
        canvas = core::MakeRef<engine::GameObject>("canvas")->AddComponent<uikit::Canvas>();
        for (int i = 0; i < kGraphics; ++i) {
            auto object = core::MakeRef<engine::GameObject>("image");
            object->AddComponent<engine::RectTransform>();
            object->GetTransform()->SetParent(canvas->GetTransform(), false);
            // The cast is unchecked and relies on the RectTransform having been added to the
            // object two statements earlier.
            static_cast<engine::RectTransform*>(object->GetTransform())->SetSizeDelta({20, 20});
            images.push_back(object->AddComponent<uikit::Image>());
            if (shadowed) object->AddComponent<uikit::ShadowEffect>();
        }
        uikit::CanvasRebuild::Run();
    }
    // The reset runs while the images and the canvas are still held, since members are destroyed
    // after the destructor's body, images first.
    ~CanvasOfImages() { engine::FrameLoop::Reset(); }

    core::Ref<uikit::Canvas> canvas;
    std::vector<core::Ref<uikit::Image>> images;
};

// Call it after the timed loop, when the iteration count is final. The flags multiply 1,000 by the
// iterations, divide by the time and invert the result, giving seconds per graphic: a rebuild of 2
// ms shows as 2 µs.
void ReportPerGraphic(benchmark::State& state) {
    state.SetItemsProcessed(state.iterations() * kGraphics);
    state.counters["per_graphic"] = benchmark::Counter(
        kGraphics, benchmark::Counter::kIsIterationInvariantRate | benchmark::Counter::kInvert);
}

// Shared body of the two all-changed benchmarks. The scene is built before the timed loop, while
// marking the 1,000 images dirty is part of the measured time, as a rebuild needs the marks again
// in each iteration.
void RebuildAllChanged(benchmark::State& state, bool shadowed) {
    CanvasOfImages scene(shadowed);
    for (auto _ : state) {
        for (const core::Ref<uikit::Image>& image : scene.images) image->SetVerticesDirty();
        uikit::CanvasRebuild::Run();
        benchmark::DoNotOptimize(scene.images.back()->Mesh().VertexCount());
    }
    ReportPerGraphic(state);
}

void BM_CanvasRebuild_AllChanged(benchmark::State& state) { RebuildAllChanged(state, false); }
BENCHMARK(BM_CanvasRebuild_AllChanged);

void BM_CanvasRebuild_AllChangedWithShadows(benchmark::State& state) { RebuildAllChanged(state, true); }
BENCHMARK(BM_CanvasRebuild_AllChangedWithShadows);

// Nothing is marked dirty after the scene's own first build, so this is the cost of a Run with no
// changed graphic. per_graphic still divides by 1,000, which spreads that idle cost over the
// scene.
void BM_CanvasRebuild_NoneChanged(benchmark::State& state) {
    CanvasOfImages scene(false);
    for (auto _ : state) uikit::CanvasRebuild::Run();
    ReportPerGraphic(state);
}
BENCHMARK(BM_CanvasRebuild_NoneChanged);

// Baseline: the same quads (four vertices, six indices each) into arrays reused across iterations.
void BM_Baseline_QuadLoop(benchmark::State& state) {
    std::vector<uikit::MeshVertex> vertices;
    std::vector<int32_t> indices;
    // Room for all 4,000 vertices and 6,000 indices is taken up front, and clear keeps the
    // capacity, so the timed loop does not allocate.
    vertices.reserve(size_t(kGraphics) * 4);
    indices.reserve(size_t(kGraphics) * 6);
    for (auto _ : state) {
        vertices.clear();
        indices.clear();
        for (int i = 0; i < kGraphics; ++i) {
            // Read before the four corners are pushed, so it is the index of this quad's first
            // vertex. The third quad has first = 8 and gets the indices 8, 9, 10, 10, 11, 8: two
            // triangles that share the diagonal 8 to 10.
            auto first = static_cast<int32_t>(vertices.size());
            // A 20 x 20 square around the origin, the size given to the scene's images. All quads
            // share this position, because only the writing is measured.
            const float corners[4][2] = {{-10, -10}, {-10, 10}, {10, 10}, {10, -10}};
            for (const auto& corner : corners) {
                uikit::MeshVertex vertex;
                vertex.position = {corner[0], corner[1], 0};
                vertices.push_back(vertex);
            }
            indices.insert(indices.end(), {first, first + 1, first + 2, first + 2, first + 3, first});
        }
        benchmark::DoNotOptimize(vertices.data());
        benchmark::DoNotOptimize(indices.data());
    }
    ReportPerGraphic(state);
}
BENCHMARK(BM_Baseline_QuadLoop);

}  // namespace
