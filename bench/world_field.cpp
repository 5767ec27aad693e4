// One frame of the field with 20 heroes against 200 monsters (actor ticks, target searches over the
// opposing list, the scene's halt check, priority pass and scroll, and the agents' moves), beside
// frames of the bare agent moves: as many agents as walk in the field, and all 220.
#include <benchmark/benchmark.h>

#include <map>
#include <memory>
#include <utility>
#include <vector>

#include "../tests/world/field_rows.hpp"
#include "platform/engine/Clock.hpp"
#include "platform/engine/FrameLoop.hpp"
#include "platform/engine/GameObject.hpp"
#include "platform/engine/NavAgent.hpp"
#include "platform/engine/Random.hpp"
#include "platform/engine/Transform.hpp"
#include "resources/tables/DataManager.hpp"
#include "world/field/FieldLogicSceneEx.hpp"
#include "world/field/HeroActorEx.hpp"
#include "world/field/MonsterActorEx.hpp"

namespace {

using namespace tarvix;

constexpr int kHeroes = 20;
constexpr int kMonsters = 200;
constexpr double kFrameSeconds = 1.0 / 60;

// Warms up for two seconds, then times one frame per iteration; `walk` runs before each frame.
template <class Walk>
void runFrames(benchmark::State& state, engine::ManualClock& clock, Walk walk) {
    auto frame = [&] {
        walk();
        clock.Advance(kFrameSeconds);
        engine::FrameLoop::Step();
    };
    for (int warm = 0; warm < 120; ++warm) frame();
    for (auto _ : state) frame();
}

void reportPerFrame(benchmark::State& state) {
    state.counters["actors"] = kHeroes + kMonsters;
    state.counters["per_actor"] = benchmark::Counter(
        kHeroes + kMonsters, benchmark::Counter::kIsIterationInvariantRate | benchmark::Counter::kInvert);
}

// What the scripts do between frames, without a script: walkers walk with their agents running, an
// attack sets a half-second cooldown and every third hit fells the target, which comes back 1 s
// later 150 units ahead of the field point root.
struct ScriptStandIn {
    static constexpr int kFrames = 60;

    void beforeFrame() {
        ++frame;
        for (const auto& actor : actors) {
            if (actor->IsDead()) continue;
            actor->mAgent->SetIsStopped(false);
            walking += actor->mAgent->HasPath() ? 1 : 0;
            if (!actor->mIsAttack) actor->SyncState(static_cast<int32_t>(world::SceneObjStateEx::Move));
            if (actor->IsHero() && actor->mIsAttack && actor->mAttackCD == 0 && actor->mFieldMonsterTarget) {
                actor->SyncAttackCD(0.5f);
                hit(*actor->mFieldMonsterTarget);
            }
        }
        while (!fallen.empty() && fallen.front().second <= frame) {
            world::ActorEx& monster = *fallen.front().first;
            fallen.erase(fallen.begin());
            const core::Vector3 at = monster.GetTransform()->Position();
            monster.GetTransform()->SetPosition({at.x, 0, scene->GetFieldPathCenter().z + 150});
            monster.SyncState(static_cast<int32_t>(world::SceneObjStateEx::Stand));
            monster.mIsDie = monster.mIsFieldSelect = false;
            monster.SyncExplore(true);
        }
    }
    void hit(world::ActorEx& monster) {
        if (monster.IsDead() || ++hits[monster.mObjId] % 3 != 0) return;
        monster.SyncState(static_cast<int32_t>(world::SceneObjStateEx::Dead));
        monster.SyncDie();
        fallen.emplace_back(core::Ref<world::ActorEx>(&monster), frame + kFrames);
    }

    world::FieldLogicSceneEx* scene;
    const std::vector<core::Ref<world::ActorEx>>& actors;
    std::map<int32_t, int> hits{};                                        // by monster id
    std::vector<std::pair<core::Ref<world::ActorEx>, int64_t>> fallen{};  // and the frame they return
    int64_t frame = 0;
    int64_t walking = 0;  // agents with a path, summed over the frames
};

void BM_FieldFrame(benchmark::State& state) {
    auto clock = std::make_shared<engine::ManualClock>();
    engine::FrameLoop::Reset(clock);
    engine::Random::InitState(1);
    world::testing::setSampleFieldRows();
    auto cameraRoot = core::MakeRef<engine::GameObject>("cameraRoot");
    auto pointRoot = core::MakeRef<engine::GameObject>("fieldPointRoot");
    pointRoot->GetTransform()->SetParent(cameraRoot->GetTransform(), false);
    auto scene = core::MakeRef<engine::GameObject>("field")->AddComponent<world::FieldLogicSceneEx>();
    scene->Init(pointRoot->GetTransform(), nullptr, cameraRoot->GetTransform(), nullptr, 240);
    scene->SyncIsCurScene(true);
    std::vector<core::Ref<world::ActorEx>> actors;
    for (int i = 0; i < kHeroes + kMonsters; ++i) {
        const bool hero = i < kHeroes;
        auto object = core::MakeRef<engine::GameObject>(hero ? "hero" : "monster");
        object->GetTransform()->SetPosition(
            {static_cast<float>(i % 9) - 4, 0,
             hero ? static_cast<float>(i % 5) : 20.0f + static_cast<float>(i)});
        scene->CreateActor(hero ? 1 : 2, object.get());
        actors.push_back(core::Ref<world::ActorEx>(scene->GetActorList()->Items().back()));
        actors.back()->Init(i, scene.get(), 4);
        actors.back()->SyncExplore(true);
    }
    scene->StartExplore();
    ScriptStandIn scripts{scene.get(), actors};
    auto walk = [&scripts] { scripts.beforeFrame(); };
    runFrames(state, *clock, walk);
    benchmark::DoNotOptimize(cameraRoot->GetTransform()->Position());
    reportPerFrame(state);
    state.counters["walking_per_frame"] =
        static_cast<double>(scripts.walking) / static_cast<double>(scripts.frame);
    actors.clear();
    engine::FrameLoop::Reset();
    resources::DataManager::ResetForTests();
}
BENCHMARK(BM_FieldFrame)->Unit(benchmark::kMicrosecond);

// The field's 220 agents of which `state.range(0)` walk (about as many as walk in the field's
// frames, and all of them).
void BM_AgentMovesOnly(benchmark::State& state) {
    auto clock = std::make_shared<engine::ManualClock>();
    engine::FrameLoop::Reset(clock);
    std::vector<core::Ref<engine::NavAgent>> agents;
    for (int i = 0; i < kHeroes + kMonsters; ++i) {
        auto object = core::MakeRef<engine::GameObject>("walker");
        object->GetTransform()->SetPosition({static_cast<float>(i % 9) - 4, 0, static_cast<float>(i)});
        agents.push_back(object->AddComponent<engine::NavAgent>());
    }
    const auto walkers = static_cast<size_t>(state.range(0));
    auto walk = [&agents, walkers] {
        for (size_t i = 0; i < walkers; ++i) {
            engine::NavAgent& agent = *agents[i];
            agent.SetIsStopped(false);
            if (agent.HasPath()) continue;
            const core::Vector3 at = agent.GetTransform()->Position();
            agent.SetDestination({at.x, 0, at.z > 0 ? -1e4f : 1e4f});
        }
    };
    runFrames(state, *clock, walk);
    reportPerFrame(state);
    state.counters["walking_per_frame"] = static_cast<double>(walkers);
    agents.clear();
    engine::FrameLoop::Reset();
}
BENCHMARK(BM_AgentMovesOnly)->Arg(28)->Arg(kHeroes + kMonsters)->Unit(benchmark::kMicrosecond);

}  // namespace
