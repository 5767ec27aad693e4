// Timer manager lists: 1,000 every-frame and 1,000 late-frame script entries per frame step, against
// a plain loop that calls the same script function through the C API, timed alternately in the same
// run. Counters: the ratio, the cost per entry of each, and heap allocations per entry once warm. Also the
// removal of every other entry of lists of 10,000 to 40,000 entries in one frame, with its complexity fit.
//
// The allocation count replaces the global operator new; g++ cannot see that the matching delete
// frees what malloc gave, so its mismatch warning is off for this file.
#pragma GCC diagnostic ignored "-Wmismatched-new-delete"
#include <benchmark/benchmark.h>

#include <atomic>
#include <chrono>
#include <cstdlib>
#include <memory>
#include <new>

#include "bridge/server/TarvixSvr.hpp"
#include "platform/engine/Clock.hpp"
#include "platform/engine/FrameLoop.hpp"
#include "platform/engine/GameObject.hpp"
#include "platform/engine/Time.hpp"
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

// The plain C API counterpart of one frame step of both lists: the error handler pushed once a list,
// then per entry the function, its two numbers and the protected call.
void plainFrame(lua_State* L, bridge::MainState& state, int function) {
    for (int list = 0; list < 2; ++list) {
        const int errfunc = state.pushErrorHandler(L);
        for (int i = 0; i < kEntries; ++i) {
            lua_rawgeti(L, LUA_REGISTRYINDEX, function);
            lua_pushnumber(L, engine::Time::UnscaledTime());
            lua_pushnumber(L, engine::Time::UnscaledDeltaTime());
            lua_pcall(L, 2, LUA_MULTRET, errfunc);
            lua_settop(L, errfunc);
        }
        lua_settop(L, errfunc - 1);
    }
}

// The manager's frame steps and the plain loop timed alternately in one run; `ratio` is the
// manager's time over the plain loop's.
void TimerManagerLists(benchmark::State& run) {
    using Clock = std::chrono::steady_clock;
    ScriptWorld world;
    lua_State* L = world.state->L();
    auto owner = core::MakeRef<engine::GameObject>("GameManager");
    shell::TimerManager* timers = owner->AddComponent<shell::TimerManager>().get();
    for (int i = 0; i < kEntries; ++i) {
        timers->AddLuaUpdateEvent(i, world.state->getFunction("tick"), 0);
        timers->AddLuaLateUpdateEvent(i, world.state->getFunction("tick"));
    }
    lua_getglobal(L, "tick");
    const int function = luaL_ref(L, LUA_REGISTRYINDEX);
    timers->Update();  // warm
    timers->LateUpdate();
    plainFrame(L, *world.state, function);
    Clock::duration managerTime{}, plainTime{};
    int64_t allocations = 0;
    for (auto _ : run) {
        const int64_t before = g_allocations.load();
        const auto start = Clock::now();
        timers->Update();
        timers->LateUpdate();
        const auto middle = Clock::now();
        allocations += g_allocations.load() - before;
        plainFrame(L, *world.state, function);
        plainTime += Clock::now() - middle;
        managerTime += middle - start;
    }
    const double calls = static_cast<double>(run.iterations()) * 2 * kEntries;
    run.counters["allocs_per_entry"] = static_cast<double>(allocations) / calls;
    run.counters["manager_ns"] = std::chrono::duration<double, std::nano>(managerTime).count() / calls;
    run.counters["plain_ns"] = std::chrono::duration<double, std::nano>(plainTime).count() / calls;
    run.counters["ratio"] = static_cast<double>(managerTime.count()) / static_cast<double>(plainTime.count());
    luaL_unref(L, LUA_REGISTRYINDEX, function);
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

}  // namespace
