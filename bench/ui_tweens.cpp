// 1,000 live tweens stepped by one engine frame, against a baseline loop that moves 1,000 numbers
// with the same easing curve by hand; both report the time per tween and the allocations per frame
// (the engine frame itself makes two, whatever the number of tweens).
#include <benchmark/benchmark.h>

#include <memory>
#include <vector>

#include "CountedAllocations.hpp"
#include "platform/engine/Clock.hpp"
#include "platform/engine/FrameLoop.hpp"
#include "platform/tween/Ease.hpp"
#include "platform/tween/Tween.hpp"

namespace {

using namespace tarvix;

constexpr int kTweens = 1'000;
constexpr double kFrameSeconds = 1.0 / 60;
constexpr tween::Ease kEase = tween::Ease::InOutQuad;

void reportPerTween(benchmark::State& state, int64_t allocationsBefore) {
    state.SetItemsProcessed(state.iterations() * kTweens);
    state.counters["allocations/frame"] =
        benchmark::Counter(static_cast<double>(bench::allocationCount() - allocationsBefore) /
                           static_cast<double>(state.iterations()));
}

void BM_TweensSteppedByAFrame(benchmark::State& state) {
    auto clock = std::make_shared<engine::ManualClock>();
    engine::FrameLoop::Reset(clock);
    std::vector<float> values(kTweens, 0.0f);
    std::vector<core::Ref<tween::Tween>> tweens;
    int64_t updates = 0;
    for (int i = 0; i < kTweens; ++i) {
        float* value = &values[i];
        core::Ref<tween::Tween> made =
            tween::Tween::To([value] { return *value; }, [value](float v) { *value = v; }, 100.0f, 1.0f);
        made->SetEase(kEase).SetLoops(-1, tween::LoopType::Yoyo).OnUpdate([&updates] { ++updates; });
        tweens.push_back(std::move(made));
    }
    for (int warm = 0; warm < 3; ++warm) {
        clock->Advance(kFrameSeconds);
        engine::FrameLoop::Step();
    }
    const int64_t allocationsBefore = bench::allocationCount();
    for (auto _ : state) {
        clock->Advance(kFrameSeconds);
        engine::FrameLoop::Step();
    }
    reportPerTween(state, allocationsBefore);
    benchmark::DoNotOptimize(values.data());
    benchmark::DoNotOptimize(updates);
    tweens.clear();
    engine::FrameLoop::Reset();
}
BENCHMARK(BM_TweensSteppedByAFrame);

// The same numbers and curve, played back and forth by hand.
void BM_BaselineEasingLoop(benchmark::State& state) {
    std::vector<float> values(kTweens, 0.0f);
    std::vector<double> elapsed(kTweens, 0.0);
    const int64_t allocationsBefore = bench::allocationCount();
    for (auto _ : state) {
        for (int i = 0; i < kTweens; ++i) {
            elapsed[i] += kFrameSeconds;
            const double loops = static_cast<double>(static_cast<int64_t>(elapsed[i]));
            const double position = elapsed[i] - loops;
            const bool backwards = static_cast<int64_t>(loops) % 2 == 1;
            values[i] =
                100.0f * tween::Evaluate(kEase, static_cast<float>(backwards ? 1 - position : position));
        }
        benchmark::DoNotOptimize(values.data());
    }
    reportPerTween(state, allocationsBefore);
}
BENCHMARK(BM_BaselineEasingLoop);

}  // namespace
