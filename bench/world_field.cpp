// One frame of the field with 20 heroes against 200 monsters (actor ticks, target searches over the
// opposing list, the scene's halt check, priority pass and scroll, and the agents' moves), beside a
// frame of the bare agent moves of as many agents walking straight to far destinations.
#include <benchmark/benchmark.h>

#include <memory>
#include <vector>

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

void setRows() {
    struct Row {
        const char* name;
        int32_t integer;
        const char* text;
    };
    const Row rows[] = {
        {"monsterMoveCheckHeroDistance", 15, ""},
        {"heroMoveCheckMonsterDistance", 12, ""},
        {"heroMoveLeftDistance", 6, ""},
        {"heroMoveRightDistance", 6, ""},
        {"heroMoveUpdateDistance", 0, "4_6"},
        {"heroMoveUpdatePathTime", 0, "2_3"},
        {"heroMoveForwardDistance", 6, ""},
        {"heroMoveBackDistance", 6, ""},
        {"heroMoveTopMostSpeed", 0, "6_1"},
        {"heroMoveBotMostSpeed", 0, "7_2"},
        {"heroMoveUpdateSpeedSpace", 0, "4_6"},
        {"heroMoveUpdateSpeedDuration", 0, "2_4"},
        {"cameraMoveSpeed", 5, ""},
        {"monsterMoveUpdateSpeedSpace", 0, "3_4"},
        {"cameraAttackDistance", 8, ""},
    };
    auto& table = resources::DataManager::globalDataProvider().dicLevelGlobalInfo;
    for (const Row& row : rows)
        table[row.name] =
            resources::GlobalInfo{.Name = row.name, .IntegerValue = row.integer, .StringValue = row.text};
}

void step(engine::ManualClock& clock) {
    clock.Advance(kFrameSeconds);
    engine::FrameLoop::Step();
}

void reportPerFrame(benchmark::State& state) {
    state.counters["actors"] = kHeroes + kMonsters;
    state.counters["per_actor"] = benchmark::Counter(
        kHeroes + kMonsters, benchmark::Counter::kIsIterationInvariantRate | benchmark::Counter::kInvert);
}

void BM_FieldFrame(benchmark::State& state) {
    auto clock = std::make_shared<engine::ManualClock>();
    engine::FrameLoop::Reset(clock);
    engine::Random::InitState(1);
    setRows();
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
    // As the scripts would: every walker's agent runs.
    auto walk = [&actors] {
        for (const auto& actor : actors) actor->mAgent->SetIsStopped(false);
    };
    for (int warm = 0; warm < 120; ++warm) {
        walk();
        step(*clock);
    }
    for (auto _ : state) {
        walk();
        step(*clock);
    }
    benchmark::DoNotOptimize(cameraRoot->GetTransform()->Position());
    reportPerFrame(state);
    actors.clear();
    engine::FrameLoop::Reset();
    resources::DataManager::ResetForTests();
}
BENCHMARK(BM_FieldFrame)->Unit(benchmark::kMicrosecond);

void BM_AgentMovesOnly(benchmark::State& state) {
    auto clock = std::make_shared<engine::ManualClock>();
    engine::FrameLoop::Reset(clock);
    std::vector<core::Ref<engine::NavAgent>> agents;
    for (int i = 0; i < kHeroes + kMonsters; ++i) {
        auto object = core::MakeRef<engine::GameObject>("walker");
        object->GetTransform()->SetPosition({static_cast<float>(i % 9) - 4, 0, static_cast<float>(i)});
        agents.push_back(object->AddComponent<engine::NavAgent>());
    }
    auto walk = [&agents] {
        for (const auto& agent : agents) {
            agent->SetIsStopped(false);
            if (!agent->HasPath()) {
                const core::Vector3 at = agent->GetTransform()->Position();
                agent->SetDestination({at.x, 0, at.z > 0 ? -1e4f : 1e4f});
            }
        }
    };
    for (int warm = 0; warm < 120; ++warm) {
        walk();
        step(*clock);
    }
    for (auto _ : state) {
        walk();
        step(*clock);
    }
    reportPerFrame(state);
    agents.clear();
    engine::FrameLoop::Reset();
}
BENCHMARK(BM_AgentMovesOnly)->Unit(benchmark::kMicrosecond);

}  // namespace
