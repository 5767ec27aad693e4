// One engine frame with 10,000 live behaviours (Update and LateUpdate) and 10,000 routines waiting on
// a timer, against a baseline that does the same calls and checks in a plain loop; one pointer event
// through an event system over 1,000 ray cast targets; one ray cast against 1,000 colliders.
#include <benchmark/benchmark.h>

#include <memory>
#include <vector>

#include "platform/core/Enumerable.hpp"
#include "platform/engine/BoxCollider.hpp"
#include "platform/engine/Clock.hpp"
#include "platform/engine/FrameLoop.hpp"
#include "platform/engine/GameObject.hpp"
#include "platform/engine/Physics.hpp"
#include "platform/engine/RectTransform.hpp"
#include "platform/engine/Screen.hpp"
#include "platform/engine/ScriptBehaviour.hpp"
#include "platform/engine/SphereCollider.hpp"
#include "platform/engine/WaitForSeconds.hpp"
#include "platform/uikit/Canvas.hpp"
#include "platform/uikit/EventSystem.hpp"
#include "platform/uikit/Image.hpp"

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

constexpr int kTargets = 1'000;

// 1,000 images of 40 x 40 in a grid on two overlay canvases; the pointer moves over them, one event
// (ray cast through every target, hover changes, no press) per iteration.
void BM_EventSystemPointerEvent(benchmark::State& state) {
    engine::FrameLoop::Reset(std::make_shared<engine::ManualClock>());
    engine::Screen::SetSize(1280, 1280);
    auto system = core::MakeRef<engine::GameObject>("events")->AddComponent<uikit::EventSystem>();
    system->SetUseEngineInput(false);
    core::Ref<uikit::Canvas> canvases[] = {
        core::MakeRef<engine::GameObject>("back")->AddComponent<uikit::Canvas>(),
        core::MakeRef<engine::GameObject>("front")->AddComponent<uikit::Canvas>()};
    canvases[1]->SetSortingOrder(1);
    for (int i = 0; i < kTargets; ++i) {
        auto object = core::MakeRef<engine::GameObject>("target");
        auto rect = object->AddComponent<engine::RectTransform>();
        rect->SetParent(canvases[i % 2]->GetTransform(), false);
        rect->SetSizeDelta({40, 40});
        rect->SetAnchoredPosition({float(i % 32) * 40 - 620, float(i / 32) * 40 - 620});
        object->AddComponent<uikit::Image>();
    }
    int step = 0;
    for (auto _ : state) {
        float x = float(step % 1280), y = float((step * 7) % 1280);
        system->ProcessPointer({x, y}, false);
        ++step;
    }
    benchmark::DoNotOptimize(system->PointerOver());
    state.SetItemsProcessed(state.iterations());
    engine::FrameLoop::Reset();
    engine::Screen::SetSize(1080, 1920);
}
BENCHMARK(BM_EventSystemPointerEvent)->Unit(benchmark::kMicrosecond);

// 1,000 colliders (boxes and spheres, half on a layer the mask leaves out) along the z axis; one
// nearest-hit cast per iteration.
void BM_RaycastAgainstColliders(benchmark::State& state) {
    engine::FrameLoop::Reset(std::make_shared<engine::ManualClock>());
    for (int i = 0; i < kTargets; ++i) {
        auto object = core::MakeRef<engine::GameObject>("collider");
        object->GetTransform()->SetPosition(
            {float(i % 10) - 5, float(i / 10 % 10) - 5, float(i / 100) * 3 + 5});
        object->GetTransform()->SetEulerAngles({0, float(i * 13 % 360), 0});
        if (i % 4 == 0) object->SetLayer(9);
        if (i % 2 == 0) {
            object->AddComponent<engine::BoxCollider>();
        } else {
            object->AddComponent<engine::SphereCollider>();
        }
    }
    int step = 0;
    int hits = 0;
    for (auto _ : state) {
        float x = float(step % 9) - 4.5f, y = float(step % 7) - 3.5f;
        hits += engine::Physics::Raycast(engine::Ray({x, y, 0}, {0, 0, 1}), 1000, ~(1 << 9)).has_value();
        ++step;
    }
    benchmark::DoNotOptimize(hits);
    state.SetItemsProcessed(state.iterations());
    engine::FrameLoop::Reset();
}
BENCHMARK(BM_RaycastAgainstColliders)->Unit(benchmark::kMicrosecond);

}  // namespace
