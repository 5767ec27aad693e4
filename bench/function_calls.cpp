// Native code calling script functions, against hand-written C API calls doing the same work in the
// same run, reported as ratios: a function handle called with two numbers and reading its one
// result, the same with a receiver first, with no arguments and no result, and a framework delegate
// with a result made from a script function. The hand-written call pushes the state's error handler,
// the function and its arguments, runs the protected call and reads the result, each call on its
// own, as a plain C API caller of one function does. Each case also counts heap allocations per
// call once warm.
#include <benchmark/benchmark.h>

#include <atomic>
#include <chrono>
#include <cstdlib>
#include <lua.hpp>
#include <new>
#include <string>

#include "bridge/binding/DelegateBridge.hpp"
#include "bridge/handles/LuaFunction.hpp"
#include "bridge/state/TarvixState.hpp"
#include "platform/core/Delegate.hpp"

#include "AlternatingRounds.hpp"

namespace tarvix::bench {

class BenchState {
public:
    BenchState() : L(state->L()) {
        state->openBridgeLib();
        state->doString(R"(
            function add(a, b) return a + b end
            function scale(self, a, b) return self.k * a + b end
            function poke() end
            function half(x) return x * 0.5 end
            receiver = {k = 3}
        )");
        for (const char* name : {"add", "scale", "poke", "half", "receiver"}) {
            lua_getglobal(L, name);
            refs.push_back(luaL_ref(L, LUA_REGISTRYINDEX));
        }
    }
    ~BenchState() {
        for (int ref : refs) luaL_unref(L, LUA_REGISTRYINDEX, ref);
    }

    // Pushes the handler, the function of `ref` and, when `receiverRef` is set, the receiver.
    int pushCall(int ref, int receiverRef = 0) {
        const int handler = state->pushErrorHandler(L);
        lua_rawgeti(L, LUA_REGISTRYINDEX, ref);
        if (receiverRef != 0) lua_rawgeti(L, LUA_REGISTRYINDEX, receiverRef);
        return handler;
    }

    // Runs the protected call of the function above `handler`, reads a number result, resets the stack.
    double finishCall(int handler, int nArgs) {
        double result = 0;
        if (lua_pcall(L, nArgs, LUA_MULTRET, handler) == 0 && lua_gettop(L) > handler)
            result = lua_tonumber(L, handler + 1);
        lua_settop(L, handler - 1);
        return result;
    }

    core::Ref<bridge::TarvixState> state = core::MakeRef<bridge::TarvixState>();
    lua_State* L;
    std::vector<int> refs;  // add, scale, poke, half, receiver
};

BenchState& benchState() {
    static BenchState state;
    return state;
}

void FunctionCallTwoNumbers(benchmark::State& run) {
    BenchState& bench = benchState();
    const core::Ref<bridge::LuaFunction> add = bench.state->getFunction("add");
    double sum = 0;
    const auto bound = [&] {
        for (int i = 0; i < kCallsPerRound; ++i) {
            const core::Var args[] = {i, 0.5};
            sum += add->call(args).Get<double>();
        }
    };
    const auto raw = [&] {
        for (int i = 0; i < kCallsPerRound; ++i) {
            const int handler = bench.pushCall(bench.refs[0]);
            lua_pushinteger(bench.L, i);
            lua_pushnumber(bench.L, 0.5);
            sum += bench.finishCall(handler, 2);
        }
    };
    compare(run, bound, raw);
    benchmark::DoNotOptimize(sum);
}

void FunctionCallWithReceiver(benchmark::State& run) {
    BenchState& bench = benchState();
    const core::Ref<bridge::LuaFunction> scale = bench.state->getFunction("scale");
    const core::Var receiver = bench.state->getTable("receiver");
    double sum = 0;
    const auto bound = [&] {
        for (int i = 0; i < kCallsPerRound; ++i) {
            const core::Var args[] = {i, 0.5};
            sum += scale->call(receiver, args).Get<double>();
        }
    };
    const auto raw = [&] {
        for (int i = 0; i < kCallsPerRound; ++i) {
            const int handler = bench.pushCall(bench.refs[1], bench.refs[4]);
            lua_pushinteger(bench.L, i);
            lua_pushnumber(bench.L, 0.5);
            sum += bench.finishCall(handler, 3);
        }
    };
    compare(run, bound, raw);
    benchmark::DoNotOptimize(sum);
}

void FunctionCallNoArguments(benchmark::State& run) {
    BenchState& bench = benchState();
    const core::Ref<bridge::LuaFunction> poke = bench.state->getFunction("poke");
    const auto bound = [&] {
        for (int i = 0; i < kCallsPerRound; ++i) poke->call();
    };
    const auto raw = [&] {
        for (int i = 0; i < kCallsPerRound; ++i) bench.finishCall(bench.pushCall(bench.refs[2]), 0);
    };
    compare(run, bound, raw);
}

void DelegateInvokeWithResult(benchmark::State& run) {
    BenchState& bench = benchState();
    lua_State* L = bench.L;
    lua_getglobal(L, "half");
    core::Ref<core::Delegate<float(float)>> delegate;
    bridge::DelegateBridge::checkDelegate(L, lua_gettop(L), delegate);
    lua_settop(L, 0);
    float sum = 0;
    const auto bound = [&] {
        for (int i = 0; i < kCallsPerRound; ++i) sum += delegate->Invoke(static_cast<float>(i));
    };
    const auto raw = [&] {
        for (int i = 0; i < kCallsPerRound; ++i) {
            const int handler = bench.pushCall(bench.refs[3]);
            lua_pushnumber(L, static_cast<float>(i));
            sum += static_cast<float>(bench.finishCall(handler, 1));
        }
    };
    compare(run, bound, raw);
    benchmark::DoNotOptimize(sum);
}

BENCHMARK(FunctionCallTwoNumbers);
BENCHMARK(FunctionCallWithReceiver);
BENCHMARK(FunctionCallNoArguments);
BENCHMARK(DelegateInvokeWithResult);

}  // namespace tarvix::bench
