// AlternatingRounds: times a bound form and its hand-written twin alternately in one run, so that
// their ratio is measured under the same load. Needs CountedAllocations.hpp in the binary.
#pragma once

#include <benchmark/benchmark.h>

#include <chrono>

#include "CountedAllocations.hpp"

namespace tarvix::bench {

constexpr int kCallsPerRound = 1000;

// Times `bound` and `raw` (each one round of `callsPerRound` calls) alternately; reports the bound
// form's time per call, the ratio to the hand-written form, and allocations per bound call.
template <class Bound, class Raw>
void compare(benchmark::State& run, Bound bound, Raw raw, int callsPerRound = kCallsPerRound) {
    using Clock = std::chrono::steady_clock;
    bound();
    raw();
    Clock::duration boundTime{}, rawTime{};
    long allocations = 0;
    for (auto _ : run) {
        const long before = allocationCount();
        const auto start = Clock::now();
        bound();
        const auto middle = Clock::now();
        allocations += allocationCount() - before;
        raw();
        rawTime += Clock::now() - middle;
        boundTime += middle - start;
    }
    const double calls = static_cast<double>(run.iterations()) * callsPerRound;
    run.counters["bound_ns"] = std::chrono::duration<double, std::nano>(boundTime).count() / calls;
    run.counters["raw_ns"] = std::chrono::duration<double, std::nano>(rawTime).count() / calls;
    run.counters["ratio"] = static_cast<double>(boundTime.count()) / static_cast<double>(rawTime.count());
    run.counters["allocs_per_call"] = static_cast<double>(allocations) / calls;
}

}  // namespace tarvix::bench
