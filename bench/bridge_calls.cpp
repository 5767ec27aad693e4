// Bound calls against hand-written C API functions doing the same work, reported as ratios. The
// hand-written class keeps its methods in a table that is its metatable's "__index", as plain C API
// bindings do, so a ratio is the cost over the plainest binding. Rows: a method pair (set then get),
// a property write and read two classes up the base chain, a static function, a method returning a
// new object, a 3-vector argument and a 3-vector result (the plain form keeps a vector in a userdata
// of three floats); besides, an overload chosen by type and a framework delegate
// invoking a script function. Each case also counts heap allocations per call once warm.
#include <benchmark/benchmark.h>

#include <chrono>
#include <lua.hpp>
#include <string>

#include "AlternatingRounds.hpp"
#include "bridge/binding/Bind.hpp"
#include "bridge/binding/DelegateBridge.hpp"
#include "bridge/marshal/TypeTables.hpp"
#include "bridge/state/NativeEntries.hpp"
#include "bridge/state/TarvixState.hpp"
#include "bridge/valuetypes/TarvixValueType.hpp"
#include "platform/core/Delegate.hpp"
#include "platform/core/Vector3.hpp"

namespace tarvix::bench {

using bridge::ClassBinder;

// Root of a three-class chain: the level field lives here, while scripts hold a BenchUnit, so
// bound access to it has to climb through BenchMiddle.
class BenchBase : public core::Object {
    TARVIX_OBJECT(BenchBase)
public:
    int32_t GetLevel() const { return level; }
    void SetLevel(int32_t value) { level = value; }
    int32_t level = 0;
};
class BenchMiddle : public BenchBase {
    TARVIX_OBJECT(BenchMiddle)
};
class BenchUnit : public BenchMiddle {
    TARVIX_OBJECT(BenchUnit)
public:
    // Adds direction.x times steps to position and returns the object itself, so 3 steps along (1,
    // 0, 0) move it by 3 and the script gets back the unit it called.
    BenchUnit* Step(int32_t steps, const core::Vector3& direction) {
        position += direction.x * static_cast<float>(steps);
        return this;
    }
    void Move(const core::Vector3& direction) { position += direction.x; }
    core::Ref<BenchUnit> Spawn() const { return core::MakeRef<BenchUnit>(); }
    core::Vector3 Where() const { return core::Vector3(position, 0, 0); }
    // The results tell which overload ran: true gives 1, while the integer 5 gives 6.
    int32_t Pick(bool flag) const { return flag ? 1 : 0; }
    int32_t Pick(int32_t value) const { return value + 1; }
    static int32_t Twice(int32_t value) { return value * 2; }
    float position = 0;
};
TARVIX_DEFINE_TYPE(BenchBase, "Bench.BenchBase", core::Object)
TARVIX_DEFINE_TYPE(BenchMiddle, "Bench.BenchMiddle", BenchBase)
TARVIX_DEFINE_TYPE(BenchUnit, "Bench.BenchUnit", BenchMiddle)

// --- Hand-written counterparts: a full userdata holding the pointer, a plain metatable ------------

BenchUnit* rawUnit(lua_State* L) { return *static_cast<BenchUnit**>(luaL_checkudata(L, 1, "RawUnit")); }
// The userdata holds a pointer, hence the double dereference. Property access has its own
// metatable name because its "__index" is a function; sharing the RawUnit name would slow the
// plain method rows, whose "__index" is a table.
BenchUnit* rawPropertyUnit(lua_State* L) {
    return *static_cast<BenchUnit**>(luaL_checkudata(L, 1, "RawPropertyUnit"));
}

int rawStep(lua_State* L) {
    BenchUnit* unit = rawUnit(L);
    const auto steps = static_cast<int32_t>(luaL_checkinteger(L, 2));
    core::Vector3 direction;
    // A nonzero result means argument 3 could not be read as a vector. luaL_error does not return,
    // so the unit is not stepped with a half-filled direction.
    if (bridge::luaS_checkVector3(L, 3, &direction.x, &direction.y, &direction.z) != 0)
        return luaL_error(L, "Invalid vector3 argument at 3");
    // Step returns its own object, so the caller's userdata at index 1 is handed back and no
    // second one, with a reference of its own, is needed.
    if (unit->Step(steps, direction) == unit) lua_pushvalue(L, 1);
    return 1;
}

// Picks the overload by the Lua type of argument 2: a boolean takes the bool form, and anything
// else must pass luaL_checkinteger or raise a Lua error. Pick(4) fails the boolean test and
// returns 5.
int rawPick(lua_State* L) {
    BenchUnit* unit = rawUnit(L);
    if (lua_type(L, 2) == LUA_TBOOLEAN)
        lua_pushinteger(L, unit->Pick(lua_toboolean(L, 2) != 0));
    else
        lua_pushinteger(L, unit->Pick(static_cast<int32_t>(luaL_checkinteger(L, 2))));
    return 1;
}

int rawSetLevel(lua_State* L) {
    rawUnit(L)->SetLevel(static_cast<int32_t>(luaL_checkinteger(L, 2)));
    return 0;
}

int rawGetLevel(lua_State* L) {
    lua_pushinteger(L, rawUnit(L)->GetLevel());
    return 1;
}

// The vector as plain bindings keep it: a userdata of three floats.
int rawMove(lua_State* L) {
    BenchUnit* unit = rawUnit(L);
    // The metatable check raises a Lua error for any other value, so the cast is reached only with
    // a userdata made under the RawVector3 name.
    unit->Move(*static_cast<core::Vector3*>(luaL_checkudata(L, 2, "RawVector3")));
    return 0;
}

int rawWhere(lua_State* L) {
    const core::Vector3 where = rawUnit(L)->Where();
    *static_cast<core::Vector3*>(lua_newuserdata(L, sizeof(core::Vector3))) = where;
    luaL_getmetatable(L, "RawVector3");
    lua_setmetatable(L, -2);
    return 1;
}

// The "__gc" of RawUnit: gives back the reference that rawSpawn or pushRaw took when it made the
// userdata.
int rawRelease(lua_State* L) {
    rawUnit(L)->Release();
    return 0;
}

// Two owners exist for a moment: the local Ref and the userdata. The Ref drops its share on
// return, which leaves the object alive until the userdata is collected.
int rawSpawn(lua_State* L) {
    core::Ref<BenchUnit> spawned = rawUnit(L)->Spawn();
    spawned->AddRef();  // released by the userdata's "__gc"
    *static_cast<BenchUnit**>(lua_newuserdata(L, sizeof(BenchUnit*))) = spawned.get();
    luaL_getmetatable(L, "RawUnit");
    lua_setmetatable(L, -2);
    return 1;
}

// Properties need a function as "__index": the property first, then the methods table.
int rawIndex(lua_State* L) {
    const char* key = luaL_checkstring(L, 2);
    if (std::string_view(key) == "level") {
        lua_pushinteger(L, rawPropertyUnit(L)->GetLevel());
        return 1;
    }
    // Names other than the property fall through to the methods table, and an unknown name yields
    // nil. The table stays below the result on the stack, but returning 1 passes on just the top
    // value.
    luaL_getmetatable(L, "RawUnitMethods");
    lua_getfield(L, -1, key);
    return 1;
}

// Lua passes the userdata, the key and the value as arguments 1 to 3. A key other than "level"
// raises an error instead of being dropped silently.
int rawNewIndex(lua_State* L) {
    if (std::string_view(luaL_checkstring(L, 2)) != "level") return luaL_error(L, "no such member");
    rawPropertyUnit(L)->SetLevel(static_cast<int32_t>(luaL_checkinteger(L, 3)));
    return 0;
}

// A static function has no self, so its argument is at index 1, not 2.
int rawTwice(lua_State* L) {
    lua_pushinteger(L, BenchUnit::Twice(static_cast<int32_t>(luaL_checkinteger(L, 1))));
    return 1;
}

// --- The state with both forms --------------------------------------------------------------------

class BenchState {
public:
    BenchState() : L(state->L()) {
        // The value-type script runs only over the engine bindings; this stands in for them.
        if (luaL_dostring(L, "Engine = {Vector2 = {}}") != 0) std::abort();
        bridge::TarvixValueType::reg(L);
        state->openBridgeLib();
        bridge::TypeTables::init(L);
        // Classes are bound from the base down. SetLevel, GetLevel and the property are bound on
        // BenchBase alone, so calls through a BenchUnit find them by way of its bases; the raw
        // methods table lists its two directly.
        ClassBinder<BenchBase>(L, "BenchBase")
            .method<"SetLevel", &BenchBase::SetLevel>()
            .method<"GetLevel", &BenchBase::GetLevel>()
            .property<"level", &BenchBase::GetLevel, &BenchBase::SetLevel>()
            .end();
        ClassBinder<BenchMiddle>(L, "BenchMiddle").end();
        ClassBinder<BenchUnit>(L, "BenchUnit")
            .method<"Step", &BenchUnit::Step>()
            .method<"Move", &BenchUnit::Move>()
            .method<"Spawn", &BenchUnit::Spawn>()
            .method<"Where", &BenchUnit::Where>()
            .method<"Pick", bridge::overload<int32_t(bool) const>(&BenchUnit::Pick),
                    bridge::overload<int32_t(int32_t) const>(&BenchUnit::Pick)>()
            .staticMethod<"Twice", &BenchUnit::Twice>()
            .end();
        bridge::TarvixObject::pushObject(L, unit.get());
        lua_setglobal(L, "unit");
        // Must come before the script below, which copies rawUnit, rawPropertyUnit, rawVector and
        // RawTwice into locals as it loads; a global set later would leave nil in them.
        registerRaw();
        // The loops reach their objects and the static functions as upvalues, so no global lookup
        // is timed. The vectors are made once here, so the vector rows time passing them and not
        // building them.
        state->doString(R"(
            local unit, raw, rawProp, v, rawV = unit, rawUnit, rawPropertyUnit, Engine.Vector3(1, 0, 0), rawVector
            local Twice, RawTwice = BenchUnit.Twice, RawTwice
            loops = {
                methodPair = function(n) for i = 1, n do unit:SetLevel(i) unit:GetLevel() end end,
                rawMethodPair = function(n) for i = 1, n do raw:SetLevel(i) raw:GetLevel() end end,
                property = function(n) for i = 1, n do unit.level = unit.level + 1 end end,
                rawProperty = function(n) for i = 1, n do rawProp.level = rawProp.level + 1 end end,
                static = function(n) for i = 1, n do Twice(i) end end,
                rawStatic = function(n) for i = 1, n do RawTwice(i) end end,
                newObject = function(n) for i = 1, n do unit:Spawn() end end,
                rawNewObject = function(n) for i = 1, n do raw:Spawn() end end,
                vector = function(n) for i = 1, n do unit:Move(v) end end,
                rawVector = function(n) for i = 1, n do raw:Move(rawV) end end,
                vectorResult = function(n) for i = 1, n do unit:Where() end end,
                rawVectorResult = function(n) for i = 1, n do raw:Where() end end,
                overload = function(n) for i = 1, n do unit:Pick(i) end end,
                rawOverload = function(n) for i = 1, n do raw:Pick(i) end end,
            }
            function onFloat(x) last = x end
        )");
    }

    // Runs loops[name](calls) under the error handler.
    void runLoop(const char* name, int calls) {
        // The handler goes in first because lua_pcall wants the function and its arguments on top,
        // with the handler's index below them.
        const int handler = state->pushTry();
        lua_getglobal(L, "loops");
        lua_getfield(L, -1, name);
        // Drops the loops table from under the function, so that the function sits right above the
        // handler.
        lua_remove(L, -2);
        lua_pushinteger(L, calls);
        if (lua_pcall(L, 1, 0, handler) != 0) throw std::runtime_error(std::string("loop failed: ") + name);
        // Cuts the stack back to its height before the handler was pushed, so repeated rounds do
        // not make it grow.
        lua_settop(L, handler - 1);
    }

    // Must stay declared before L: members are initialised in declaration order, and the
    // constructor reads L from this state.
    core::Ref<bridge::TarvixState> state = core::MakeRef<bridge::TarvixState>();
    lua_State* L;
    // The single object behind the bound global and both raw ones, so the two forms work on the
    // same level and position.
    core::Ref<BenchUnit> unit = core::MakeRef<BenchUnit>();

private:
    void registerRaw() {
        const luaL_Reg methods[] = {{"SetLevel", &rawSetLevel}, {"GetLevel", &rawGetLevel},
                                    {"Step", &rawStep},         {"Spawn", &rawSpawn},
                                    {"Pick", &rawPick},         {"Move", &rawMove},
                                    {"Where", &rawWhere},       {nullptr, nullptr}};
        // Left empty: the registry name is what luaL_checkudata tests, so the table itself can be
        // popped at once.
        luaL_newmetatable(L, "RawVector3");
        lua_pop(L, 1);
        luaL_newmetatable(L, "RawUnitMethods");
        luaL_register(L, nullptr, methods);
        luaL_newmetatable(L, "RawUnit");
        // Copies the methods table, now just below RawUnit, to serve as its "__index"; method
        // lookup then needs no C call.
        lua_pushvalue(L, -2);
        lua_setfield(L, -2, "__index");
        lua_pushcfunction(L, &rawRelease);
        lua_setfield(L, -2, "__gc");
        const luaL_Reg propertyMeta[] = {
            {"__index", &rawIndex}, {"__newindex", &rawNewIndex}, {nullptr, nullptr}};
        luaL_newmetatable(L, "RawPropertyUnit");
        luaL_register(L, nullptr, propertyMeta);
        // Removes RawUnitMethods, RawUnit and RawPropertyUnit; the registry keeps them by name.
        // pushRaw looks its metatable up there, so it can run only after this set-up.
        lua_pop(L, 3);
        pushRaw("RawUnit");
        lua_setglobal(L, "rawUnit");
        pushRaw("RawPropertyUnit");
        lua_setglobal(L, "rawPropertyUnit");
        lua_pushcfunction(L, &rawTwice);
        lua_setglobal(L, "RawTwice");
        *static_cast<core::Vector3*>(lua_newuserdata(L, sizeof(core::Vector3))) = core::Vector3(1, 0, 0);
        luaL_getmetatable(L, "RawVector3");
        lua_setmetatable(L, -2);
        lua_setglobal(L, "rawVector");
    }

    // A userdata holding a counted reference to the unit.
    void pushRaw(const char* metatable) {
        // The userdata stores a bare pointer, so it needs its own reference, independent of the
        // unit member.
        unit->AddRef();
        *static_cast<BenchUnit**>(lua_newuserdata(L, sizeof(BenchUnit*))) = unit.get();
        luaL_getmetatable(L, metatable);
        lua_setmetatable(L, -2);
    }
};

// Built on the first call and then shared by the cases, so level, position and the Lua heap carry
// over from one case to the next. The binding work falls outside the timed loop, since callers
// fetch the state before they call compare.
BenchState& benchState() {
    static BenchState state;
    return state;
}

// The names are keys of the script's loops table. Each round is one protected call that makes
// 1,000 calls inside Lua, so the cost of entering the loop is spread over them and falls on both
// forms alike.
void loopPair(benchmark::State& run, const char* bound, const char* raw) {
    BenchState& bench = benchState();
    compare(
        run, [&] { bench.runLoop(bound, kCallsPerRound); }, [&] { bench.runLoop(raw, kCallsPerRound); });
}

// One counted call is a whole pass of the loop, here a SetLevel and a GetLevel, so bound_ns is the
// time of the pair.
void MethodPair(benchmark::State& run) { loopPair(run, "methodPair", "rawMethodPair"); }
void PropertyWriteAndRead(benchmark::State& run) { loopPair(run, "property", "rawProperty"); }
void StaticFunction(benchmark::State& run) { loopPair(run, "static", "rawStatic"); }
// Both forms leave garbage in the same Lua state, so a collection step during one form's round may
// clear objects that the other form made.
void MethodReturningNewObject(benchmark::State& run) { loopPair(run, "newObject", "rawNewObject"); }
void VectorArgument(benchmark::State& run) { loopPair(run, "vector", "rawVector"); }
void VectorResult(benchmark::State& run) { loopPair(run, "vectorResult", "rawVectorResult"); }
void OverloadByType(benchmark::State& run) { loopPair(run, "overload", "rawOverload"); }

void DelegateInvokeWithFloat(benchmark::State& run) {
    BenchState& bench = benchState();
    lua_State* L = bench.L;
    lua_getglobal(L, "onFloat");
    core::Ref<core::Delegate<void(float)>> delegate;
    // Makes a delegate from the script function on top of the stack; the bound form then calls it
    // from C++.
    bridge::DelegateBridge::checkDelegate(L, lua_gettop(L), delegate);
    lua_getglobal(L, "onFloat");
    // luaL_ref pops the function and returns an integer key, so the raw loop fetches it without a
    // lookup by global name.
    const int function = luaL_ref(L, LUA_REGISTRYINDEX);
    lua_settop(L, 0);
    const auto bound = [&] {
        for (int i = 0; i < kCallsPerRound; ++i) delegate->Invoke(0.5f);
    };
    // Takes the steps of a careful hand-written callback: push the handler, fetch the function,
    // push the argument, call protected and restore the stack.
    const auto raw = [&] {
        for (int i = 0; i < kCallsPerRound; ++i) {
            const int handler = bench.state->pushTry();
            lua_rawgeti(L, LUA_REGISTRYINDEX, function);
            lua_pushnumber(L, 0.5);
            lua_pcall(L, 1, LUA_MULTRET, handler);
            // Drops the handler and any results; without it each of the 1,000 passes would leave
            // values on the stack.
            lua_settop(L, handler - 1);
        }
    };
    compare(run, bound, raw);
    // The library may run this function several times while it settles the iteration count, and
    // each run takes a new registry slot, so the slot is freed here.
    luaL_unref(L, LUA_REGISTRYINDEX, function);
}

// The library's own time per iteration covers a bound and a raw round together; the figures for
// each form are in the counters that compare sets.
BENCHMARK(MethodPair);
BENCHMARK(PropertyWriteAndRead);
BENCHMARK(StaticFunction);
BENCHMARK(MethodReturningNewObject);
BENCHMARK(VectorArgument);
BENCHMARK(VectorResult);
BENCHMARK(OverloadByType);
BENCHMARK(DelegateInvokeWithFloat);

}  // namespace tarvix::bench
