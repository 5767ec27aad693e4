// The spherical-harmonics bake over 6 × 256² texels (uniform) and 10⁵ samples a coefficient (Monte
// Carlo), each beside a bare loop over the same basis, and the sky cycle's per-frame update.
#include <benchmark/benchmark.h>

#include <memory>
#include <vector>

#include "platform/engine/Clock.hpp"
#include "platform/engine/FrameLoop.hpp"
#include "platform/engine/GameObject.hpp"
#include "platform/engine/MeshRenderer.hpp"
#include "platform/engine/Random.hpp"
#include "world/lighting/SkyCtrl.hpp"
#include "world/lighting/bake/CpuProjection.hpp"
#include "world/lighting/bake/CubemapTexels.hpp"
#include "world/lighting/bake/SphericalHarmonicsBasis.hpp"

namespace {

using namespace tarvix;
using world::SphericalHarmonicsBasis;

constexpr int32_t kSize = 256;
// The LL suffix makes the whole product 64-bit. It comes to 6 × 256 × 256 = 393,216 texels, the
// item count of one uniform projection.
constexpr int64_t kTexels = 6LL * kSize * kSize;
constexpr int32_t kSamples = 100'000;

// Red is constant on a face and climbs from 0 on face 0 to 5/6 on face 5, while green climbs along
// each row from 0 to 255/256. The input therefore differs both between faces and within them.
core::Ref<engine::Cubemap> GradientCubemap() {
    auto cube = core::MakeRef<engine::Cubemap>(kSize, engine::RenderTextureFormat::ARGB32, "gradient");
    for (int32_t face = 0; face < 6; ++face) {
        std::vector<core::Color> pixels(static_cast<size_t>(kSize) * kSize);
        for (size_t i = 0; i < pixels.size(); ++i)
            pixels[i] = {face / 6.0f, (i % kSize) / float(kSize), 0.5f, 1};
        // The vector is moved into the cubemap, which is why the loop builds a new one for every
        // face.
        cube->SetPixels(face, std::move(pixels));
    }
    return cube;
}

// Must run after the timing loop, when state.iterations() holds the final count. The rate flag
// scales items by the iterations and divides by the time, and the invert flag turns that into
// seconds per item: 393,216 texels in 3.93216 ms read as 10 ns per texel.
void PerItem(benchmark::State& state, int64_t items, const char* counter) {
    state.SetItemsProcessed(state.iterations() * items);
    state.counters[counter] =
        benchmark::Counter(static_cast<double>(items),
                           benchmark::Counter::kIsIterationInvariantRate | benchmark::Counter::kInvert);
}

void BM_UniformProjection(benchmark::State& state) {
    auto cube = GradientCubemap();
    for (auto _ : state) {
        // A new vector each iteration keeps sums from carrying over. The bare loops allocate
        // theirs inside the timed region too, so the cost falls on both sides of the comparison.
        std::vector<core::Vector4> output(9);
        world::CpuProjection::CPU_Project_Uniform_9Coeff(cube.get(), output);
        benchmark::DoNotOptimize(output.data());
    }
    PerItem(state, kTexels, "per_texel");
}
BENCHMARK(BM_UniformProjection)->Unit(benchmark::kMillisecond);

// The same texels, directions, weights and basis in a plain loop without the checks and face reads.
void BM_UniformBareLoop(benchmark::State& state) {
    auto cube = GradientCubemap();
    for (auto _ : state) {
        std::vector<core::Vector4> output(9);
        for (int32_t face = 0; face < 6; ++face) {
            const std::vector<core::Color>& pixels = cube->GetPixels(face);
            for (int32_t i = 0; i < kSize * kSize; ++i) {
                // The index is row-major, and both integer operations happen before the division
                // by kSize. For i = 300 the column is 44 and the row 1, giving u = 44/256 =
                // 0.171875 and v = 1/256.
                float u = float(i % kSize) / kSize, v = float(i / kSize) / kSize;
                core::Vector3 dir = world::CubemapTexels::DirectionFromCubemapTexel(face, u, v);
                float w = world::CubemapTexels::DifferentialSolidAngle(kSize, u, v);
                const core::Color& c = pixels[static_cast<size_t>(i)];
                for (size_t j = 0; j < 9; ++j) {
                    // The solid angle and the basis value are folded into one factor, so the four
                    // channels share a single basis evaluation per coefficient.
                    float k = w * SphericalHarmonicsBasis::Eval[j](dir);
                    output[j] += core::Vector4(c.r * k, c.g * k, c.b * k, c.a * k);
                }
            }
        }
        // The sums are otherwise unread, so without this the compiler could drop the loop that
        // makes them.
        benchmark::DoNotOptimize(output.data());
    }
    PerItem(state, kTexels, "per_texel");
}
BENCHMARK(BM_UniformBareLoop)->Unit(benchmark::kMillisecond);

void BM_MonteCarloProjection(benchmark::State& state) {
    auto cube = GradientCubemap();
    // Seeded once, outside the timed loop: every run starts from the same random state, and later
    // iterations carry on from where the previous one left it.
    engine::Random::InitState(1);
    for (auto _ : state) {
        std::vector<core::Vector4> output(9);
        world::CpuProjection::CPU_Project_MonteCarlo_9Coeff(cube.get(), output, kSamples);
        benchmark::DoNotOptimize(output.data());
    }
    // Each of the 9 coefficients has its own 100,000 samples, so one iteration counts as 900,000
    // items.
    PerItem(state, 9LL * kSamples, "per_sample");
}
BENCHMARK(BM_MonteCarloProjection)->Unit(benchmark::kMillisecond);

void BM_MonteCarloBareLoop(benchmark::State& state) {
    auto cube = GradientCubemap();
    engine::Random::InitState(1);
    for (auto _ : state) {
        std::vector<core::Vector4> output(9);
        for (size_t j = 0; j < 9; ++j) {
            // The sample loop sits inside the coefficient loop, so directions are drawn afresh for
            // each coefficient and not shared between them.
            for (int32_t s = 0; s < kSamples; ++s) {
                core::Vector3 dir = engine::Random::OnUnitSphere();
                // A random direction can land on any face, so the face is looked up for every
                // sample, and the texel index then applies within that face's pixels.
                const core::Color& c = cube->GetPixels(world::CubemapTexels::FindFace(
                    dir))[static_cast<size_t>(world::CubemapTexels::GetTexelIndexFromDirection(dir, kSize))];
                float k = SphericalHarmonicsBasis::Eval[j](dir);
                output[j] += core::Vector4(c.r * k, c.g * k, c.b * k, c.a * k);
            }
        }
        benchmark::DoNotOptimize(output.data());
    }
    PerItem(state, 9LL * kSamples, "per_sample");
}
BENCHMARK(BM_MonteCarloBareLoop)->Unit(benchmark::kMillisecond);

// One engine frame of a started sky with a new position (the blended properties and the hand-offs),
// against the same frame of a stopped sky.
void SkyFrame(benchmark::State& state, bool started) {
    // Time on this clock moves by the Advance call below, so a frame's delta does not depend on
    // how fast the benchmark runs.
    auto clock = std::make_shared<engine::ManualClock>();
    engine::FrameLoop::Reset(clock);
    auto dome = core::MakeRef<engine::GameObject>("dome");
    dome->AddComponent<engine::MeshRenderer>();
    auto sky = dome->AddComponent<world::SkyCtrl>();
    sky->datas = core::MakeRef<world::SkyCtrl::Sections>(4);
    for (int32_t i = 0; i < 4; ++i) {
        auto section = core::MakeRef<world::SectionData>();
        section->mat = core::MakeRef<engine::Material>(engine::Shader::Find("Brannoc/Sky"));
        section->mat->SetColor("_SkyColorTop", {i / 4.0f, 0, 0, 1});
        (*sky->datas)[i] = section;
    }
    auto links = core::MakeRef<engine::GameObject>("links");
    sky->sh9Ctrl = links->AddComponent<world::SetGlobalSH9>();
    sky->fog = links->AddComponent<world::ExponentialHeightFogCtrl>();
    sky->lensflare = links->AddComponent<world::LensFare>();
    // The sections and the three linked components are in place before the start. This call is the
    // one difference between the two sky benchmarks.
    if (started) sky->StartRender();
    float t = 0;
    for (auto _ : state) {
        // The position climbs by 0.001 a frame and returns to 0 once it reaches 0.999, so
        // consecutive frames never see the same value.
        t = t >= 0.999f ? 0 : t + 0.001f;
        sky->t = t;
        // The clock moves before the step, so the step sees a frame of 1/60 s.
        clock->Advance(1.0 / 60);
        engine::FrameLoop::Step();
    }
    engine::FrameLoop::Reset();
}

void BM_SkyFrame(benchmark::State& state) { SkyFrame(state, true); }
BENCHMARK(BM_SkyFrame);

void BM_StoppedSkyFrame(benchmark::State& state) { SkyFrame(state, false); }
BENCHMARK(BM_StoppedSkyFrame);

}  // namespace
