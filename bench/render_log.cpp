// Material and global shader writes through the frame write log, per write, against a plain loop that
// stores the same material values without logging; both at 1,000 and 10,000 writes a frame, with the
// heap allocations a write makes once the log is warm.
#include <benchmark/benchmark.h>

#include <map>
#include <memory>
#include <string>

#include "CountedAllocations.hpp"
#include "platform/engine/Clock.hpp"
#include "platform/engine/FrameLoop.hpp"
#include "platform/engine/ShaderGlobals.hpp"
#include "platform/engine/assets/Material.hpp"
#include "platform/engine/detail/StoreByName.hpp"

namespace {

using namespace tarvix;

// The values a UI stencil material is written each frame, long enough to leave the short-string buffer.
const std::string kProperties[] = {"_StencilComp", "_StencilReadMask", "_StencilWriteMask", "_ClipRectangle"};
constexpr int kPropertyCount = 4;

// Runs `write(i)` for the writes of one frame and then steps the frame, reporting time and
// allocations per write; the first two frames warm the log's buffers.
template <class Write>
void FramesOfWrites(benchmark::State& state, Write write) {
    engine::FrameLoop::Reset(std::make_shared<engine::ManualClock>());
    engine::ShaderGlobals::ResetForTests();
    const int64_t writes = state.range(0);
    auto frame = [&] {
        for (int64_t i = 0; i < writes; ++i) write(i);
        engine::FrameLoop::Step();
    };
    frame();
    frame();
    long allocations = 0;
    for (auto _ : state) {
        long before = bench::allocationCount();
        for (int64_t i = 0; i < writes; ++i) write(i);
        allocations += bench::allocationCount() - before;
        engine::FrameLoop::Step();
    }
    state.SetItemsProcessed(state.iterations() * writes);
    state.counters["allocs_per_write"] = benchmark::Counter(static_cast<double>(allocations) /
                                                            static_cast<double>(state.iterations() * writes));
    engine::ShaderGlobals::ResetForTests();
    engine::FrameLoop::Reset();
}

void BM_MaterialWriteLogged(benchmark::State& state) {
    auto material = core::MakeRef<engine::Material>(engine::Shader::Find("UI/Default"));
    FramesOfWrites(state, [&](int64_t i) {
        const std::string& property = kProperties[i % kPropertyCount];
        if (i % 2) {
            material->SetFloat(property, static_cast<float>(i));
        } else {
            material->SetColor(property, core::Color(1, 0.5f, 0.25f, 1));
        }
    });
}
BENCHMARK(BM_MaterialWriteLogged)->Arg(1'000)->Arg(10'000);

// The same stores into maps as a material keeps them, with nothing logged.
void BM_PlainMaterialWriteBaseline(benchmark::State& state) {
    std::map<std::string, float, std::less<>> floats;
    std::map<std::string, core::Color, std::less<>> colors;
    FramesOfWrites(state, [&](int64_t i) {
        const std::string& property = kProperties[i % kPropertyCount];
        if (i % 2) {
            engine::detail::StoreByName(floats, property, static_cast<float>(i));
        } else {
            engine::detail::StoreByName(colors, property, core::Color(1, 0.5f, 0.25f, 1));
        }
        benchmark::DoNotOptimize(floats);
        benchmark::DoNotOptimize(colors);
    });
}
BENCHMARK(BM_PlainMaterialWriteBaseline)->Arg(1'000)->Arg(10'000);

void BM_GlobalWriteLogged(benchmark::State& state) {
    FramesOfWrites(state, [&](int64_t i) {
        const std::string& property = kProperties[i % kPropertyCount];
        if (i % 2) {
            engine::ShaderGlobals::SetFloat(property, static_cast<float>(i));
        } else {
            engine::ShaderGlobals::SetVector(property, core::Vector4(0, -1, 0, 0.9f));
        }
    });
}
BENCHMARK(BM_GlobalWriteLogged)->Arg(1'000)->Arg(10'000);

}  // namespace
