// The lightning chain's frame at displacement 64 (129 points written to its line) and the battle
// rig's late step during a shake and an eased turn, each beside a bare loop of the same maths on
// local values; the ratio is the components' cost over the bare maths.
#include <benchmark/benchmark.h>

#include <cmath>
#include <memory>
#include <vector>

#include "AlternatingRounds.hpp"
#include "CountedAllocations.hpp"
#include "platform/core/Quaternion.hpp"
#include "platform/engine/Clock.hpp"
#include "platform/engine/FrameLoop.hpp"
#include "platform/engine/GameObject.hpp"
#include "platform/engine/Random.hpp"
#include "platform/engine/Transform.hpp"
#include "world/cameras/AttachCamera.hpp"
#include "world/effects/LightningChain.hpp"

namespace {

using namespace tarvix;
using core::Vector3;

// The bolt's subdivision written out on a reused vector.
void bareBolt(const Vector3& src, const Vector3& dest, float offset, std::vector<Vector3>& points) {
    // The offset halves at each level: 64, 32, 16, 8, 4, 2 and 1 split, 0.5 stops. Seven levels
    // make 128 segments, and each pushes only its start, so the caller must add the end point to
    // reach 129.
    if (offset < 1) {
        points.push_back(src);
        return;
    }
    Vector3 mid = (src + dest) / 2;
    mid.x += offset * (engine::Random::Value() - 0.5f);
    mid.y += offset * (engine::Random::Value() - 0.5f);
    mid.z += offset * (engine::Random::Value() - 0.5f);
    // The first half goes before the second to keep the points in order along the bolt. The
    // midpoint ends one half and starts the other, so it is pushed once.
    bareBolt(src, mid, offset / 2, points);
    bareBolt(mid, dest, offset / 2, points);
}

void BM_LightningChainFrame(benchmark::State& state) {
    auto clock = std::make_shared<engine::ManualClock>();
    engine::FrameLoop::Reset(clock);
    // A fixed seed makes runs repeatable. One bare bolt draws 381 numbers, three for each of its
    // 127 splits.
    engine::Random::InitState(1);
    auto from = core::MakeRef<engine::GameObject>("from");
    auto to = core::MakeRef<engine::GameObject>("to");
    to->GetTransform()->SetPosition({40, 0, 0});
    auto chain = core::MakeRef<engine::GameObject>("bolt")->AddComponent<world::LightningChain>();
    chain->start = core::Ref<engine::Transform>(from->GetTransform());
    chain->target = core::Ref<engine::Transform>(to->GetTransform());
    chain->displacement = 64;
    clock->Advance(1.0 / 60);
    engine::FrameLoop::Step();  // starts it: the line renderer is added
    std::vector<Vector3> points;
    bench::compare(
        state,
        [&] {
            // Calling Update directly leaves the rest of the engine frame out of the measurement.
            for (int i = 0; i < bench::kCallsPerRound; ++i) chain->Update();
        },
        [&] {
            for (int i = 0; i < bench::kCallsPerRound; ++i) {
                // Clearing keeps the capacity, so once the vector has grown, later bolts reuse its
                // memory.
                points.clear();
                bareBolt({0, 0, 0}, {40, 0, 0}, 64, points);
                points.push_back({40, 0, 0});
                benchmark::DoNotOptimize(points.data());
            }
        });
    // Taken from the component's own list, so a count other than the bare loop's 129 shows that
    // the two sides did different work.
    state.counters["points"] = static_cast<double>(chain->_linePosList.size());
    chain = nullptr;
    engine::FrameLoop::Reset();
}
BENCHMARK(BM_LightningChainFrame)->Unit(benchmark::kMicrosecond);

void BM_BattleRigLateStep(benchmark::State& state) {
    auto clock = std::make_shared<engine::ManualClock>();
    engine::FrameLoop::Reset(clock);
    // The clock stands at 1 s when the turn and the shake begin, and at 1.25 s after the next
    // advance. The bare loop's `setTime`, `shakeStart` and `now` repeat these values and must
    // change with them.
    clock->Advance(1);
    engine::FrameLoop::Step();
    auto rigObject = core::MakeRef<engine::GameObject>("rig");
    auto rig = rigObject->AddComponent<world::AttachCamera>();
    rig->SetInBattle(true);
    rig->immediateToTarget = false;
    rig->SetTargetRot({30, 45, 0}, 10);
    rig->Shock({0, 90, 0}, 0.5f, 2, 10);
    clock->Advance(0.25);
    engine::FrameLoop::Step();
    const float now = 1.25f, shakeStart = 1, setTime = 1;
    // Copied out once so that the bare loop works on locals and does not read the component.
    const Vector3 rest = rig->m_tTargetPos, direction = rig->m_shock_dir;
    const core::Quaternion begin = rig->target_rot_begin, target = rig->target_rot;
    Vector3 position;
    core::Quaternion rotation;
    bench::compare(
        state,
        [&] {
            // The clock stands still from here on, so each call works out the same instant.
            for (int i = 0; i < bench::kCallsPerRound; ++i) rig->ExecLateUpdate();
        },
        [&] {
            for (int i = 0; i < bench::kCallsPerRound; ++i) {
                const float t = now - shakeStart;
                // The 0.5, 2 and 10 are those given to Shock. The strength fades linearly to
                // nothing at 10 s: at t = 0.25 it is 0.5 - 0.0125 = 0.4875. The sine is then at
                // half a turn, so the shift itself is close to zero.
                position = rest + direction * (std::sin(t * 2 * 6.2831855f) * (0.5f - t * 0.5f / 10));
                const float r = (now - setTime) / 10;
                // The smoothstep curve starts and ends the turn gently. Here r = 0.25 / 10 =
                // 0.025, which eases to about 0.0018.
                rotation = core::Quaternion::Slerp(begin, target, 3 * r * r - 2 * r * r * r);
                // The inputs are the same on each pass, so without these two calls the compiler
                // could drop the repeated work.
                benchmark::DoNotOptimize(position);
                benchmark::DoNotOptimize(rotation);
            }
        });
    rig = nullptr;
    engine::FrameLoop::Reset();
}
BENCHMARK(BM_BattleRigLateStep)->Unit(benchmark::kMicrosecond);

}  // namespace
