// 3-vector work in scripts: the value-type script's Engine.Vector3 against plain {x, y, z} tables
// with plain functions, and vector crossings through the bridge against plain-table pushes and reads.
// Each benchmark runs 1,000,000 operations of both kinds and reports nanoseconds of each and the
// ratio (value type / plain table).
#include <benchmark/benchmark.h>

#include <chrono>
#include <lua.hpp>
#include <stdexcept>

#include "bridge/marshal/TarvixObject.hpp"
#include "bridge/valuetypes/TarvixValueType.hpp"
#include "platform/core/Vector3.hpp"

namespace {

using Clock = std::chrono::steady_clock;
// Used as the fixed iteration count of both benchmarks and again in the divisor of nanosPerOp; the
// two uses must agree.
constexpr int kRounds = 1000;
constexpr int kPerRound = 1000;  // kRounds × kPerRound = 1,000,000 operations of each kind

constexpr const char* kLoops = R"lua(
    local V3 = Engine.Vector3
    function valueTypeLoop(n)
        local acc, step = V3(0, 0, 0), V3(1, 2, 3)
        for _ = 1, n do acc = V3.Normalize(acc + step) end
        return acc
    end

    local sqrt = math.sqrt
    local function add(a, b) return {x = a.x + b.x, y = a.y + b.y, z = a.z + b.z} end
    local function normalize(v)
        local length = sqrt(v.x * v.x + v.y * v.y + v.z * v.z)
        if length > 0.00001 then return {x = v.x / length, y = v.y / length, z = v.z / length} end
        return {x = 0, y = 0, z = 0}
    end
    function plainLoop(n)
        local acc, step = {x = 0, y = 0, z = 0}, {x = 1, y = 2, z = 3}
        for _ = 1, n do acc = normalize(add(acc, step)) end
        return acc
    end
)lua";

// Owns a separate Lua state for one benchmark run and closes it at the end, so garbage from one
// benchmark does not reach the other.
struct ScriptState {
    ScriptState() : L(luaL_newstate()) {
        luaL_openlibs(L);
        // The value-type script runs only over the engine bindings; this stands in for them.
        if (luaL_dostring(L, "Engine = {Vector2 = {}}") != 0) throw std::runtime_error(lua_tostring(L, -1));
        // Has to run after the Engine table is made and before kLoops. That table starts with
        // Vector2 alone, and the first line of kLoops reads Engine.Vector3.
        tarvix::bridge::TarvixValueType::reg(L);
        if (luaL_dostring(L, kLoops) != 0) throw std::runtime_error(lua_tostring(L, -1));
    }
    ~ScriptState() { lua_close(L); }
    lua_State* const L;
};

double nanosPerOp(Clock::duration total) {
    // The divisor is 1,000,000, so a total of 80 ms comes out as 80 ns. It holds just for runs of
    // exactly kRounds iterations.
    return std::chrono::duration<double, std::nano>(total).count() / (kRounds * kPerRound);
}

void report(benchmark::State& run, Clock::duration valueType, Clock::duration plain) {
    run.counters["value_type_ns"] = nanosPerOp(valueType);
    run.counters["plain_table_ns"] = nanosPerOp(plain);
    // Above 1 means the value type is slower than the plain table.
    run.counters["ratio"] = nanosPerOp(valueType) / nanosPerOp(plain);
}

// Times one call of the Lua global `function` with kPerRound.
Clock::duration timeLoop(lua_State* L, const char* function) {
    // The global lookup and the protected call fall inside the timed span, but their cost is
    // spread over the kPerRound steps of the script loop.
    const auto start = Clock::now();
    lua_getglobal(L, function);
    lua_pushinteger(L, kPerRound);
    if (lua_pcall(L, 1, 1, 0) != 0) throw std::runtime_error(lua_tostring(L, -1));
    // Removes the vector the loop returned, so repeated rounds do not fill the stack.
    lua_pop(L, 1);
    return Clock::now() - start;
}

void AddAndNormalize(benchmark::State& run) {
    ScriptState state;
    Clock::duration valueType{}, plain{};
    for (auto _ : run) {
        // The two loops take turns round by round, so changes in machine speed fall on both sums.
        valueType += timeLoop(state.L, "valueTypeLoop");
        plain += timeLoop(state.L, "plainLoop");
    }
    report(run, valueType, plain);
}
// The count is pinned because nanosPerOp divides by kRounds; letting the framework choose it would
// make the figures wrong.
BENCHMARK(AddAndNormalize)->Iterations(kRounds);

void PushAndCheck(benchmark::State& run) {
    using tarvix::bridge::TarvixObject;
    ScriptState state;
    lua_State* L = state.L;
    const tarvix::core::Vector3 v(1, 2, 3);
    Clock::duration valueType{}, plain{};
    for (auto _ : run) {
        auto start = Clock::now();
        for (int i = 0; i < kPerRound; ++i) {
            tarvix::core::Vector3 back;
            TarvixObject::pushValue(L, v);
            // Reads the value back into `back` through an output parameter and leaves it on the
            // stack for the pop below.
            TarvixObject::checkType(L, -1, back);
            lua_pop(L, 1);
            benchmark::DoNotOptimize(back);
        }
        valueType += Clock::now() - start;

        start = Clock::now();
        for (int i = 0; i < kPerRound; ++i) {
            // Reserves three hash slots, so adding x, y and z does not rehash the table.
            lua_createtable(L, 0, 3);
            lua_pushnumber(L, v.x);
            lua_setfield(L, -2, "x");
            lua_pushnumber(L, v.y);
            lua_setfield(L, -2, "y");
            lua_pushnumber(L, v.z);
            lua_setfield(L, -2, "z");
            tarvix::core::Vector3 back;
            // The table sinks by one with each push, hence the indices -1, -2 and -3. Afterwards x
            // is at -3, y at -2 and z at -1, and popping four removes them together with the
            // table.
            lua_getfield(L, -1, "x");
            lua_getfield(L, -2, "y");
            lua_getfield(L, -3, "z");
            back.x = static_cast<float>(lua_tonumber(L, -3));
            back.y = static_cast<float>(lua_tonumber(L, -2));
            back.z = static_cast<float>(lua_tonumber(L, -1));
            lua_pop(L, 4);
            benchmark::DoNotOptimize(back);
        }
        plain += Clock::now() - start;
    }
    report(run, valueType, plain);
}
BENCHMARK(PushAndCheck)->Iterations(kRounds);

}  // namespace
