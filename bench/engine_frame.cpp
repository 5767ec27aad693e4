// One engine frame with 10,000 live behaviours (Update and LateUpdate) and 10,000 routines waiting on
// a timer, against a baseline that does the same calls and checks in a plain loop.
#include <benchmark/benchmark.h>

#include <memory>
#include <vector>

#include "platform/core/Enumerable.hpp"
#include "platform/engine/Clock.hpp"
#include "platform/engine/FrameLoop.hpp"
#include "platform/engine/GameObject.hpp"
#include "platform/engine/ScriptBehaviour.hpp"
#include "platform/engine/WaitForSeconds.hpp"

namespace {

using namespace tarvix;

constexpr int kComponents = 10'000;
constexpr double kFrameSeconds = 1.0 / 60;

class Ticker final : public engine::ScriptBehaviour {
public:
    void Update() override { ++updates; }
    void LateUpdate() override { ++lateUpdates; }

    int64_t updates = 0;
    int64_t lateUpdates = 0;
};

// Yields one wait that outlasts the benchmark.
class LongWait final : public core::IEnumerator {
public:
    bool MoveNext() override {
        if (m_current.IsNull()) {
            m_current = core::Var(core::MakeRef<engine::WaitForSeconds>(1e9f));
            return true;
        }
        return false;
    }
    core::Var Current() const override { return m_current; }

private:
    core::Var m_current;
};

void ReportPerComponent(benchmark::State& state) {
    state.SetItemsProcessed(state.iterations() * kComponents);
    state.counters["per_component"] = benchmark::Counter(
        kComponents, benchmark::Counter::kIsIterationInvariantRate | benchmark::Counter::kInvert);
}

void BM_EngineFrame(benchmark::State& state) {
    auto clock = std::make_shared<engine::ManualClock>();
    engine::FrameLoop::Reset(clock);
    std::vector<core::Ref<Ticker>> tickers;
    tickers.reserve(kComponents);
    for (int i = 0; i < kComponents; ++i) {
        core::Ref<engine::GameObject> object = core::MakeRef<engine::GameObject>("ticker");
        tickers.push_back(object->AddComponent<Ticker>());
        tickers.back()->StartCoroutine(core::MakeRef<LongWait>());
    }
    clock->Advance(kFrameSeconds);
    engine::FrameLoop::Step();  // runs every Start once
    for (auto _ : state) {
        clock->Advance(kFrameSeconds);
        engine::FrameLoop::Step();
    }
    benchmark::DoNotOptimize(tickers.back()->lateUpdates);
    ReportPerComponent(state);
    tickers.clear();
    engine::FrameLoop::Reset();
}
BENCHMARK(BM_EngineFrame)->Unit(benchmark::kMicrosecond);

// The same virtual calls and deadline checks without the engine's bookkeeping.
void BM_PlainLoopBaseline(benchmark::State& state) {
    struct Waiting {
        double until;  // seconds
    };
    std::vector<std::unique_ptr<Ticker>> tickers;
    std::vector<Waiting> waits(kComponents, Waiting{1e9});
    for (int i = 0; i < kComponents; ++i) tickers.push_back(std::make_unique<Ticker>());
    double now = 0;
    int64_t resumed = 0;
    for (auto _ : state) {
        now += kFrameSeconds;
        for (const auto& ticker : tickers) ticker->Update();
        for (const Waiting& wait : waits) resumed += now >= wait.until;
        for (const auto& ticker : tickers) ticker->LateUpdate();
        benchmark::DoNotOptimize(resumed);
    }
    ReportPerComponent(state);
}
BENCHMARK(BM_PlainLoopBaseline)->Unit(benchmark::kMicrosecond);

}  // namespace
