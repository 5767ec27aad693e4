// Script timer wheel with 10,000 armed timers: the cost of one frame's tick and of an add and delete.
#include <benchmark/benchmark.h>

#include <random>

#include "bridge/threads/LuaTimer.hpp"

namespace {

using tarvix::bridge::LuaTimer;

constexpr int kArmed = 10000;

// 10,000 repeating timers with delays and cycles spread over 20 ms to 20 s.
void arm(LuaTimer& timers) {
    timers.init();
    std::mt19937 random(5);
    std::uniform_int_distribution<int32_t> ms(20, 20000);
    for (int i = 0; i < kArmed; ++i)
        timers.add(nullptr, ms(random), ms(random), [](int32_t) { return true; });
}

void TickOneFrame(benchmark::State& run) {
    LuaTimer timers;
    arm(timers);
    for (auto _ : run) timers.tick(1.0 / 60);
    run.counters["armed"] = static_cast<double>(timers.size());
}
BENCHMARK(TickOneFrame);

void AddAndDelete(benchmark::State& run) {
    LuaTimer timers;
    arm(timers);
    int32_t delay = 0;
    for (auto _ : run) {
        delay = (delay + 997) % 400000;  // all four wheels over time
        timers.del(timers.add(nullptr, delay, [](int32_t) {}));
    }
    run.counters["armed"] = static_cast<double>(timers.size());
}
BENCHMARK(AddAndDelete);

}  // namespace
