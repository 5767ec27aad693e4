// Timer manager lists: 1,000 every-frame and 1,000 late-frame script entries per frame step, against
// a plain loop that calls the same script function through the C API. Counters: the cost per entry
// (time per iteration / 2,000 entries) and heap allocations per entry once warm. Also the removal of
// every other entry of lists of 10,000 to 40,000 entries in one frame, with its complexity fit.
//
// The allocation count replaces the global operator new; g++ cannot see that the matching delete
// frees what malloc gave, so its mismatch warning is off for this file.
#pragma GCC diagnostic ignored "-Wmismatched-new-delete"
#include <benchmark/benchmark.h>

#include <atomic>
#include <cstdlib>
#include <memory>
#include <new>

#include "bridge/server/TarvixSvr.hpp"
#include "platform/engine/Clock.hpp"
#include "platform/engine/FrameLoop.hpp"
#include "platform/engine/GameObject.hpp"
#include "shell/timers/TimerManager.hpp"

namespace {
std::atomic<int64_t> g_allocations{0};
}  // namespace

void* operator new(std::size_t size) {
    g_allocations.fetch_add(1, std::memory_order_relaxed);
    if (void* p = std::malloc(size ? size : 1)) return p;
    throw std::bad_alloc();
}
void operator delete(void* p) noexcept { std::free(p); }
void operator delete(void* p, std::size_t) noexcept { std::free(p); }

namespace {

using namespace tarvix;

constexpr int kEntries = 1000;

// The bridge server with the script function every entry calls.
struct ScriptWorld {
    ScriptWorld() {
        engine::FrameLoop::Reset(std::make_shared<engine::ManualClock>());
        server = std::make_unique<bridge::TarvixSvr>();
        server->init(nullptr, nullptr, bridge::LSF_EXTLIB);
        state = bridge::TarvixSvr::luaState();
        core::Var ignored;
        const std::string chunk = "n = 0 function tick(t, dt) n = n + 1 end";
        state->doBuffer({reinterpret_cast<const uint8_t*>(chunk.data()), chunk.size()}, "=bench", ignored);
    }
    ~ScriptWorld() {
        server.reset();
        engine::FrameLoop::Reset();
    }
    std::unique_ptr<bridge::TarvixSvr> server;
    bridge::MainState* state = nullptr;
};

void reportPerEntry(benchmark::State& run, int64_t allocations) {
    const double calls = static_cast<double>(run.iterations()) * 2 * kEntries;
    run.SetItemsProcessed(static_cast<int64_t>(calls));
    run.counters["per_entry"] =
        benchmark::Counter(calls, benchmark::Counter::kIsRate | benchmark::Counter::kInvert);
    run.counters["allocs_per_entry"] = static_cast<double>(allocations) / calls;
}

void TimerManagerLists(benchmark::State& run) {
    ScriptWorld world;
    auto owner = core::MakeRef<engine::GameObject>("GameManager");
    shell::TimerManager* timers = owner->AddComponent<shell::TimerManager>().get();
    for (int i = 0; i < kEntries; ++i) {
        timers->AddLuaUpdateEvent(i, world.state->getFunction("tick"), 0);
        timers->AddLuaLateUpdateEvent(i, world.state->getFunction("tick"));
    }
    timers->Update();  // warm
    timers->LateUpdate();
    const int64_t before = g_allocations.load();
    for (auto _ : run) {
        timers->Update();
        timers->LateUpdate();
    }
    reportPerEntry(run, g_allocations.load() - before);
}
BENCHMARK(TimerManagerLists);

// Every other entry of a long every-frame list removed by id, then the frame step that sweeps them:
// the cost should grow with the list, not with its square (compare the Complexity fit).
void TimerManagerRemoveEveryOther(benchmark::State& run) {
    ScriptWorld world;
    auto owner = core::MakeRef<engine::GameObject>("GameManager");
    shell::TimerManager* timers = owner->AddComponent<shell::TimerManager>().get();
    const int entries = static_cast<int>(run.range(0));
    for (auto _ : run) {
        run.PauseTiming();
        for (int i = 0; i < entries; ++i) timers->AddLuaUpdateEvent(i, world.state->getFunction("tick"), 0);
        timers->Update();
        world.state->checkRef();
        run.ResumeTiming();
        for (int i = 0; i < entries; i += 2) timers->RemoveLuaUpdateEvent(i);
        timers->Update();  // calls the other half, sweeps the marked half
        run.PauseTiming();
        for (int i = 1; i < entries; i += 2) timers->RemoveLuaUpdateEvent(i);
        timers->Update();
        world.state->checkRef();
        run.ResumeTiming();
    }
    run.SetComplexityN(entries);
}
BENCHMARK(TimerManagerRemoveEveryOther)->RangeMultiplier(2)->Range(10000, 40000)->Complexity(benchmark::oN);

void PlainCApiLoop(benchmark::State& run) {
    ScriptWorld world;
    lua_State* L = world.state->L();
    lua_getglobal(L, "tick");
    const int function = luaL_ref(L, LUA_REGISTRYINDEX);
    const int64_t before = g_allocations.load();
    for (auto _ : run) {
        for (int i = 0; i < 2 * kEntries; ++i) {
            const int top = lua_gettop(L);
            world.state->pushErrorHandler(L);
            const int errfunc = lua_gettop(L);
            lua_rawgeti(L, LUA_REGISTRYINDEX, function);
            lua_pushnumber(L, 1.5);
            lua_pushnumber(L, 0.016);
            lua_pcall(L, 2, LUA_MULTRET, errfunc);
            lua_settop(L, top);
        }
    }
    reportPerEntry(run, g_allocations.load() - before);
    luaL_unref(L, LUA_REGISTRYINDEX, function);
}
BENCHMARK(PlainCApiLoop);

}  // namespace
