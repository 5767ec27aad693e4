// Marshalling costs of the bridge, each beside the same work written directly against the Lua C API
// in the same process. Every benchmark times both in alternating batches and reports per-operation
// nanoseconds of each and their ratio (bridge / direct).
#include <benchmark/benchmark.h>
#include <lua.hpp>

#include <chrono>
#include <string>

#include "bridge/handles/LuaFunction.hpp"
#include "bridge/marshal/Marshal.hpp"
#include "bridge/marshal/TarvixObject.hpp"
#include "bridge/state/TarvixState.hpp"
#include "platform/core/Vector3.hpp"
#include "platform/engine/FrameLoop.hpp"

namespace {

using namespace tarvix;
using namespace tarvix::bridge;

// One pair of clock reads covers 1,000 operations, so the cost of reading the clock adds next to
// nothing to a per-operation figure of a few nanoseconds.
constexpr int kBatch = 1000;

// Adds no members to core::Object, so the object benchmarks measure handle and allocation work
// rather than payload data.
class Payload : public core::Object {
    TARVIX_OBJECT(Payload)
};

TARVIX_DEFINE_TYPE(Payload, "Bench.Payload", core::Object)

// One state for every benchmark: fixture value-table metatable, a metatable with release for the
// payload class and for the direct userdata.
struct Bench {
    Bench() {
        engine::FrameLoop::Reset();
        state = core::MakeRef<TarvixState>();
        L = state->L();
        // The global's name is one flat key that contains dots, not a path through nested tables.
        // The direct side of Vector3PushCheck looks it up by the same string and reads __typename
        // from it.
        state->doString("_G['Engine.Vector3.Instance'] = { __typename = 'Vector3' }");
        state->doString("function add(a, b) return a + b end");
        // lua_setfield pops the value it stores: first the function goes into the table, then the
        // table goes into the registry under the type's unique name. The stack ends as it began.
        lua_newtable(L);
        lua_pushcfunction(L, &TarvixObject::luaGC);
        lua_setfield(L, -2, "__gc");
        lua_setfield(L, LUA_REGISTRYINDEX, Payload::StaticType().UniqueName().c_str());
        // luaL_newmetatable files the table in the registry and also leaves it on the stack, so
        // the final pop drops just the stack copy. The empty finalizer makes the collector run a
        // __gc call for the direct userdata too.
        luaL_newmetatable(L, "bench.raw");
        lua_pushcfunction(L, [](lua_State*) { return 0; });
        lua_setfield(L, -2, "__gc");
        lua_pop(L, 1);
    }

    core::Ref<TarvixState> state;
    // Borrowed from `state` and valid as long as that reference is held.
    lua_State* L = nullptr;
};

// Built on the first call and shared by the later benchmarks, so globals and garbage left by one
// are seen by the next. Code run on this state must leave the stack at the height it found.
Bench& bench() {
    static Bench instance;
    return instance;
}

// Runs `direct` and `bridge` in alternating batches and reports both and their ratio.
template <class Direct, class Bridged>
void compare(benchmark::State& run, Direct&& direct, Bridged&& bridged) {
    using Clock = std::chrono::steady_clock;
    // t1 both ends the direct batch and starts the bridge batch. Because the two alternate within
    // an iteration, a slow spell of the machine tends to hit both sums and disturbs the ratio less
    // than two separate runs would.
    Clock::duration directTime{}, bridgeTime{};
    for (auto _ : run) {
        const auto t0 = Clock::now();
        for (int i = 0; i < kBatch; ++i) direct();
        const auto t1 = Clock::now();
        for (int i = 0; i < kBatch; ++i) bridged();
        bridgeTime += Clock::now() - t1;
        directTime += t1 - t0;
    }
    // Iterations times batch size: 500 iterations make 500,000 operations of each kind, so a
    // direct total of 25 ms is reported as 50 ns.
    const double ops = static_cast<double>(run.iterations()) * kBatch;
    const double directNs = std::chrono::duration<double, std::nano>(directTime).count() / ops;
    const double bridgeNs = std::chrono::duration<double, std::nano>(bridgeTime).count() / ops;
    // These counters are the figures to read. The time the framework prints per iteration covers
    // both batches together.
    run.counters["direct_ns"] = directNs;
    run.counters["bridge_ns"] = bridgeNs;
    run.counters["ratio"] = bridgeNs / directNs;
}

void NumberPushCheck(benchmark::State& run) {
    lua_State* L = bench().L;
    compare(
        run,
        [L] {
            lua_pushnumber(L, 3.5);
            benchmark::DoNotOptimize(luaL_checknumber(L, -1));
            lua_pop(L, 1);
        },
        [L] {
            TarvixObject::pushValue(L, 3.5);
            benchmark::DoNotOptimize(Marshal<double>::check(L, -1));
            lua_pop(L, 1);
        });
}
BENCHMARK(NumberPushCheck);

void StringPushCheck(benchmark::State& run) {
    lua_State* L = bench().L;
    const std::string text = "a short script text";
    compare(
        run,
        [L, &text] {
            // The length is passed both ways, so zero bytes inside the text would survive. The
            // copy is made before the pop because Lua guarantees the character pointer just while
            // the string is still on the stack.
            lua_pushlstring(L, text.data(), text.size());
            size_t length = 0;
            const char* bytes = lua_tolstring(L, -1, &length);
            std::string copy(bytes, length);
            benchmark::DoNotOptimize(copy);
            lua_pop(L, 1);
        },
        [L, &text] {
            TarvixObject::pushValue(L, text);
            std::string copy = Marshal<std::string>::check(L, -1);
            benchmark::DoNotOptimize(copy);
            lua_pop(L, 1);
        });
}
BENCHMARK(StringPushCheck);

void Vector3PushCheck(benchmark::State& run) {
    lua_State* L = bench().L;
    const core::Vector3 v(1, 2, 3);
    compare(
        run,
        [L, &v] {
            // Room for three array slots is reserved up front, so storing components 1 to 3 does
            // not grow the table.
            lua_createtable(L, 3, 0);
            const float components[] = {v.x, v.y, v.z};
            for (int i = 0; i < 3; ++i) {
                lua_pushnumber(L, components[i]);
                lua_rawseti(L, -2, i + 1);
            }
            lua_getfield(L, LUA_GLOBALSINDEX, "Engine.Vector3.Instance");
            lua_setmetatable(L, -2);
            core::Vector3 back;
            float* out[] = {&back.x, &back.y, &back.z};
            // Pushes the metatable and then its __typename. Popping two brings the vector table
            // back to -1 for the component reads below.
            lua_getmetatable(L, -1);
            lua_getfield(L, -1, "__typename");
            benchmark::DoNotOptimize(lua_tostring(L, -1));
            lua_pop(L, 2);
            for (int i = 0; i < 3; ++i) {
                lua_rawgeti(L, -1, i + 1);
                *out[i] = static_cast<float>(lua_tonumber(L, -1));
                lua_pop(L, 1);
            }
            benchmark::DoNotOptimize(back);
            lua_pop(L, 1);
        },
        [L, &v] {
            TarvixObject::pushValue(L, v);
            core::Vector3 back = Marshal<core::Vector3>::check(L, -1);
            benchmark::DoNotOptimize(back);
            lua_pop(L, 1);
        });
}
BENCHMARK(Vector3PushCheck);

// Pushing an object that scripts already hold (the cache answers with its userdata), against a bare
// userdata push.
void CachedObjectPushCheck(benchmark::State& run) {
    lua_State* L = bench().L;
    core::Ref<Payload> payload = core::MakeRef<Payload>();
    // The global keeps the userdata reachable while the loop runs. Without it the collector could
    // take the userdata between pushes, and the bridge side would measure creation instead of a
    // cache hit.
    TarvixObject::pushObject(L, payload.get());
    lua_setglobal(L, "held");
    compare(
        run,
        [L, &payload] {
            // This userdata has no metatable and holds a plain pointer; `payload` outlives the
            // loop, so no release is needed.
            auto** slot = static_cast<Payload**>(lua_newuserdata(L, sizeof(Payload*)));
            *slot = payload.get();
            benchmark::DoNotOptimize(*static_cast<Payload**>(lua_touserdata(L, -1)));
            lua_pop(L, 1);
        },
        [L, &payload] {
            TarvixObject::pushObject(L, payload.get());
            benchmark::DoNotOptimize(TarvixObject::checkObj(L, -1));
            lua_pop(L, 1);
        });
    // Drops the script's hold on the userdata, since the Lua state lives on for later benchmarks.
    lua_pushnil(L);
    lua_setglobal(L, "held");
}
BENCHMARK(CachedObjectPushCheck);

// A new object each time, collected by the script collector as the benchmark goes.
void NewObjectPushCollect(benchmark::State& run) {
    lua_State* L = bench().L;
    compare(
        run,
        [L] {
            // The direct side allocates a userdata but no Payload, while the bridge side also
            // creates the object, so the ratio includes that creation.
            auto** slot = static_cast<Payload**>(lua_newuserdata(L, sizeof(Payload*)));
            *slot = nullptr;
            luaL_getmetatable(L, "bench.raw");
            lua_setmetatable(L, -2);
            lua_pop(L, 1);
        },
        [L] {
            // The temporary reference lasts until the end of the full expression, which keeps the
            // pointer valid throughout pushObject.
            TarvixObject::pushObject(L, core::MakeRef<Payload>().get());
            lua_pop(L, 1);
        });
    // A full collection after the timed batches finalizes what is still unreachable, so the
    // backlog is not left to the next benchmark on this state.
    lua_gc(L, LUA_GCCOLLECT, 0);
}
BENCHMARK(NewObjectPushCollect);

// Both calls run under an error handler that reports a failure, as every call of the bridge does.
void FunctionCall(benchmark::State& run) {
    lua_State* L = bench().L;
    core::Ref<LuaFunction> add = bench().state->getFunction("add");
    const int reference = add->Ref();
    lua_pushcfunction(L, [](lua_State*) { return 0; });
    const int handler = luaL_ref(L, LUA_REGISTRYINDEX);
    // Built once, outside the timed lambdas, so the bridge figure leaves out the cost of making
    // the argument values.
    const core::Var args[] = {core::Var(1.0), core::Var(2.0)};
    compare(
        run,
        [L, reference, handler] {
            lua_rawgeti(L, LUA_REGISTRYINDEX, handler);
            lua_rawgeti(L, LUA_REGISTRYINDEX, reference);
            lua_pushnumber(L, 1.0);
            lua_pushnumber(L, 2.0);
            // The stack holds handler, function, 1.0 and 2.0, which puts the handler at -4. The
            // call replaces function and arguments with one value, the result or an error, so
            // popping two clears the stack in either case.
            if (lua_pcall(L, 2, 1, -4) == 0) benchmark::DoNotOptimize(lua_tonumber(L, -1));
            lua_pop(L, 2);
        },
        [&add, &args] { benchmark::DoNotOptimize(add->call(args)); });
}
BENCHMARK(FunctionCall);

}  // namespace
