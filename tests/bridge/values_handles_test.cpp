// Script value handles: call result shapes, release through the owner's tick, equality, table access
// and enumeration, and refusal after dispose.
#include <gtest/gtest.h>
#include <gmock/gmock.h>

#include <functional>
#include <map>
#include <thread>
#include <vector>

#include "bridge/handles/LuaDelegate.hpp"
#include "bridge/handles/LuaFunction.hpp"
#include "bridge/handles/LuaTable.hpp"
#include "bridge/handles/LuaThread.hpp"
#include "platform/core/Array.hpp"
#include "values_fixture.hpp"

namespace tarvix::bridge {
namespace {

using ::testing::HasSubstr;

// Exercises script value handles against a real state: tests fetch functions, tables, threads and
// delegates from globals that SetUp defines, use them from C++ and compare the outcome with what
// the script side sees. A handle keeps its value in a registry slot. Dropping or disposing a
// handle only queues that slot, and state->tick() on the owner thread gives it back, so the
// release tests look at the slot before and after a tick. Stack checks at the end of many tests
// show that an operation left nothing behind, even after it failed.
class HandlesTest : public testing::ValuesFixture {
protected:
    // The base goes first because it prepares the state, the bridge library and the metatables.
    // The chunk then defines globals that the tests look up by name, so renaming one here breaks
    // lookups further down.
    void SetUp() override {
        ValuesFixture::SetUp();
        state->doString(R"(
            function none() end
            function one() return 7 end
            function three() return 1, 'two', true end
            function add(a, b) return a + b end
            function broken() error('broken on purpose') end
            t = { a = { b = 5 }, list = { 10, 20 } }
            co = coroutine.create(function() end)
        )");
    }

    // The registry slot of a reference still holds a value of that script type.
    bool slotHolds(int reference, int type) {
        lua_rawgeti(L, LUA_REGISTRYINDEX, reference);
        // Goes by type instead of testing for nil, because luaL_unref may leave a free-list number
        // in a released slot. The value is popped again so that callers can still check for an
        // empty stack.
        const bool holds = lua_type(L, -1) == type;
        lua_pop(L, 1);
        return holds;
    }

    core::Ref<LuaFunction> function(const char* name) { return state->getFunction(name); }
};

// The number of script results decides the shape: none gives null, one gives the value itself, and
// several are packed in order into one array object.
TEST_F(HandlesTest, CallResultShapes) {
    EXPECT_TRUE(function("none")->call().IsNull());
    EXPECT_EQ(function("one")->call().Get<double>(), 7);
    core::Var many = function("three")->call();
    // AsObject lends a plain pointer, so many has to stay in scope while results is read.
    auto* results = dynamic_cast<core::ArrayBase*>(many.AsObject());
    ASSERT_NE(results, nullptr);
    ASSERT_EQ(results->Length(), 3);
    EXPECT_EQ(results->GetValue(0).Get<double>(), 1);
    EXPECT_EQ(results->GetValue(1).Text(), "two");
    EXPECT_EQ(results->GetValue(2).Get<bool>(), true);
    const core::Var args[] = {core::Var(2.0), core::Var(3.0)};
    EXPECT_EQ(function("add")->call(args).Get<double>(), 5);
    // This overload takes the first argument apart from the rest: 1 goes in front of the tail { 4
    // }, so add sees (1, 4) and answers 5.
    const core::Var tail[] = {core::Var(4.0)};
    EXPECT_EQ(function("add")->call(core::Var(1.0), tail).Get<double>(), 5);
    EXPECT_EQ(lua_gettop(L), 0);
}

// A script error does not cross into C++ as an exception. The call answers null, just as a
// function without results does, and the log entry is what tells the two apart here.
TEST_F(HandlesTest, AFailingCallAnswersNullAfterOneReport) {
    // Counting from here keeps errors logged during setup out of the comparison.
    const size_t before = logged(Logger::Level::Error).size();
    EXPECT_TRUE(function("broken")->call().IsNull());
    std::vector<std::string> errors = logged(Logger::Level::Error);
    ASSERT_EQ(errors.size(), before + 1);
    EXPECT_THAT(errors.back(), HasSubstr("broken on purpose"));
    EXPECT_EQ(lua_gettop(L), 0);
}

TEST_F(HandlesTest, CallingAValueThatIsNoFunction) {
    lua_pushinteger(L, 3);
    // Builds the handle straight on a registry slot that holds the number 3, bypassing the lookup
    // by name. The wrong type comes to light at the call, and it throws instead of answering null
    // as a failing script does.
    auto notFunction = core::MakeRef<LuaFunction>(state.get(), luaL_ref(L, LUA_REGISTRYINDEX));
    try {
        notFunction->call();
        ADD_FAILURE() << "a number was called";
    } catch (const core::Exception& e) {
        EXPECT_EQ(e.Message(), "Call invalid function.");
    }
    EXPECT_EQ(lua_gettop(L), 0);
}

TEST_F(HandlesTest, OffTheOwnerThreadCallsRefuse) {
    core::Ref<LuaFunction> one = function("one");
    std::string failure;
    // Starts as true so that the false checked below can only have come from pcall.
    bool pcallAnswer = true;
    std::thread worker([&] {
        try {
            one->call();
        } catch (const core::Exception& e) {
            failure = e.Message();
        }
        // The two entry points refuse differently: call() throws, while pcall() answers false and
        // logs an error.
        pcallAnswer = one->pcall(0, 0);
    });
    // The worker only fills locals. Joining before they are read is what makes reading them free
    // of a data race.
    worker.join();
    EXPECT_EQ(failure, "Can't access lua in bg thread");
    EXPECT_FALSE(pcallAnswer);
    EXPECT_THAT(logged(Logger::Level::Error), ::testing::Contains("Can't call lua function in bg thread"));
    EXPECT_EQ(lua_gettop(L), 0);
}

TEST_F(HandlesTest, ReleaseFromAWorkerWaitsForTheOwnersTick) {
    core::Ref<LuaFunction> one = function("one");
    // The slot number is copied out because the handle itself is gone by the time the slot is
    // checked.
    const int reference = one->Ref();
    std::thread worker([&] {
        // Two disposals and then the loss of the reference make three chances to release, yet the
        // slot must be queued a single time.
        one->Dispose();
        one->Dispose();
        one = nullptr;
    });
    worker.join();
    EXPECT_TRUE(slotHolds(reference, LUA_TFUNCTION)) << "not released before the tick";
    state->tick();
    EXPECT_FALSE(slotHolds(reference, LUA_TFUNCTION));
    // A slot released twice would sit in the registry's free list twice, and two luaL_ref calls
    // would then return the same number. A boolean is stored because luaL_ref answers LUA_REFNIL
    // for nil without taking a slot.
    lua_pushboolean(L, 1);
    const int reused = luaL_ref(L, LUA_REGISTRYINDEX);
    lua_pushboolean(L, 1);
    const int next = luaL_ref(L, LUA_REGISTRYINDEX);
    EXPECT_TRUE(reused == reference || next == reference) << "released once, so handed out again once";
    EXPECT_NE(reused, next);
}

TEST_F(HandlesTest, DestroyedHandleQueuesItsRelease) {
    int reference = 0;
    {
        // No Dispose here: the end of the scope destroys the handle, and that alone must queue the
        // slot.
        core::Ref<LuaTable> table = state->getTable("t");
        reference = table->Ref();
    }
    EXPECT_TRUE(slotHolds(reference, LUA_TTABLE));
    state->tick();
    EXPECT_FALSE(slotHolds(reference, LUA_TTABLE));
}

TEST_F(HandlesTest, DisposedHandlesRefuseWithAClearError) {
    core::Ref<LuaFunction> one = function("one");
    core::Ref<LuaTable> table = state->getTable("t");
    one->Dispose();
    table->Dispose();
    EXPECT_TRUE(one->IsDisposed());
    // Calling, path lookup, length, enumeration and pushing all meet the same disposed check and
    // message. The stack check after the loop shows that none of them left a value behind.
    for (auto attempt : std::initializer_list<std::function<void()>>{
             [&] { one->call(); },
             [&] { (*table)["a.b"]; },
             [&] { table->length(); },
             [&] { table->GetEnumerator(); },
             [&] { table->push(L); },
         }) {
        try {
            attempt();
            ADD_FAILURE() << "a disposed handle was used";
        } catch (const core::Exception& e) {
            EXPECT_EQ(e.Message(), "TarvixVar had been disposed");
        }
    }
    EXPECT_EQ(lua_gettop(L), 0);
}

TEST_F(HandlesTest, HandleOutlivingItsStateIsHarmless) {
    core::Ref<LuaFunction> one = function("one");
    core::Ref<LuaTable> table = state->getTable("t");
    // Closes the state while both handles are alive. They notice this themselves: state() turns
    // null and later use throws instead of reaching into a closed state.
    state = nullptr;
    EXPECT_EQ(one->state(), nullptr);
    EXPECT_THROW(one->call(), core::Exception);
    // Covers the text-key and integer-key overloads of get and set; int64_t{1} is spelled out to
    // select the integer one.
    for (const auto& use : std::vector<std::function<void()>>{
             [&] { table->get("a"); }, [&] { table->set("a", core::Var(1.0)); },
             [&] { table->get(int64_t{1}); }, [&] { table->set(int64_t{1}, core::Var(1.0)); }}) {
        try {
            use();
            ADD_FAILURE() << "a table of a closed state answered";
        } catch (const core::Exception& failure) {
            EXPECT_EQ(failure.Message(), "TarvixState had been destroyed, can't used yet");
        }
    }
    // Disposing must stay quiet although there is no longer a state whose tick could release the
    // slot.
    one->Dispose();
    table->Dispose();
}

TEST_F(HandlesTest, AFailingEqualityMetamethodIsAFrameworkFailure) {
    // Both tables share one metatable, and they are different tables, so the comparison really
    // reaches __eq; a table compared with itself is equal without asking the metamethod.
    state->doString("local mt = {__eq = function() error('no compare') end} a = setmetatable({}, mt) b = setmetatable({}, mt)");
    core::Ref<LuaTable> a = state->getTable("a");
    core::Ref<LuaTable> b = state->getTable("b");
    EXPECT_THROW(static_cast<void>(*a == *b), core::Exception);
    EXPECT_EQ(lua_gettop(L), 0);
}

// Two lookups of one table give handles with different registry slots, yet they are equal because
// the script values behind them are compared. Null and an object that is no handle compare as
// unequal without failing.
TEST_F(HandlesTest, HandlesCompareByScriptValue) {
    core::Ref<LuaTable> first = state->getTable("t");
    core::Ref<LuaTable> second = state->getTable("t");
    core::Ref<LuaTable> other = state->getTable("t.a");
    EXPECT_TRUE(*first == *second);
    EXPECT_TRUE(first->Equals(second.get()));
    EXPECT_FALSE(*first == *other);
    EXPECT_FALSE(first->Equals(nullptr));
    EXPECT_FALSE(first->Equals(core::MakeRef<testing::Probe>().get()));
    EXPECT_NE(first->Ref(), second->Ref());
}

TEST_F(HandlesTest, TablePathsIndicesAndCalls) {
    core::Ref<LuaTable> t = state->getTable("t");
    EXPECT_EQ((*t)["a.b"].Get<double>(), 5);
    // A missing step in the middle of a path ends in null, whereas a script indexing nil would
    // raise an error.
    EXPECT_TRUE((*t)["missing.b"].IsNull());
    t->set("a.c", core::Var("new"));
    EXPECT_EQ(state->doString("return t.a.c").Text(), "new");
    core::Ref<LuaTable> list = state->getTable("t.list");
    EXPECT_EQ(list->get(int64_t{2}).Get<double>(), 20);
    // Integer keys count from 1 as in scripts, so writing index 3 extends { 10, 20 } to a length
    // of 3.
    list->set(int64_t{3}, core::Var(30.0));
    EXPECT_EQ(list->length(), 3);
    EXPECT_FALSE(list->IsEmpty());
    EXPECT_TRUE(core::MakeRef<LuaTable>(state.get())->IsEmpty());
    state->doString("t.f = function(x) return x * 2 end");
    const core::Var args[] = {core::Var(21.0)};
    // Only the given arguments are passed, not the table as a self: x is 21 and the answer 42.
    EXPECT_EQ(t->invoke("f", args).Get<double>(), 42);
    // The inner catch checks the message and rethrows, so that the outer macro still sees an
    // exception; a call that does not throw fails the test as well.
    EXPECT_THROW(
        {
            try {
                t->invoke("nothing", {});
            } catch (const core::Exception& e) {
                EXPECT_EQ(e.Message(), "Can't find nothing function");
                throw;
            }
        },
        core::Exception);
    EXPECT_THROW(t->invoke("a", {}), core::Exception) << "a table is no function";
    EXPECT_EQ(lua_gettop(L), 0);
}

TEST_F(HandlesTest, EnumerationLeavesNothingOnTheStackBetweenSteps) {
    state->doString("pairs3 = { x = 1, y = 2, [3] = 'three' }");
    core::Ref<LuaTable> table = state->getTable("pairs3");
    std::map<std::string, std::string> seen;
    {
        LuaTable::Enumerator walk = table->GetEnumerator();
        while (walk.MoveNext()) {
            EXPECT_EQ(lua_gettop(L), 0);
            // lua_next needs the previous key on the stack, so the enumerator has to keep its
            // position elsewhere between steps. This push, and the settop that clears it, would
            // upset a walk that relied on the stack.
            lua_pushliteral(L, "unrelated");  // other code using the stack between steps
            const LuaTable::TablePair& pair = walk.Current();
            // Numeric keys arrive as doubles, so 3.0 goes through int to become "3". The sorted
            // map makes the comparison independent of the unspecified order of the walk.
            const std::string key =
                pair.key.Kind() == core::VarKind::String ? pair.key.Text() : std::to_string(int(pair.key.Get<double>()));
            seen[key] = pair.value.Kind() == core::VarKind::String ? pair.value.Text()
                                                                   : std::to_string(int(pair.value.Get<double>()));
            lua_settop(L, 0);
        }
        EXPECT_FALSE(walk.MoveNext());
    }
    EXPECT_THAT(seen, ::testing::ElementsAre(::testing::Pair("3", "three"), ::testing::Pair("x", "1"),
                                             ::testing::Pair("y", "2")));
    {
        // A walk abandoned after its first step must not leave its key or value on the stack
        // either.
        LuaTable::Enumerator early = table->GetEnumerator();
        ASSERT_TRUE(early.MoveNext());
    }
    EXPECT_EQ(lua_gettop(L), 0);
}

TEST_F(HandlesTest, ScriptValuesArriveAsHandles) {
    expose("takeThread", [](lua_State* L) {
        return TarvixObject::guard(L, [L] {
            // A nil argument becomes a null handle and is accepted, whereas another wrong type,
            // such as a number, fails with the expected kind in the message.
            core::Ref<LuaThread> thread = Marshal<core::Ref<LuaThread>>::check(L, 1);
            lua_pushboolean(L, thread != nullptr);
            return TarvixObject::ok(L, 1);
        });
    });
    expose("takeTable", &testing::echo<core::Ref<LuaTable>>);
    expose("takeFunction", &testing::echo<core::Ref<LuaFunction>>);
    EXPECT_EQ(run("return takeThread(co)"), "true");
    EXPECT_EQ(run("return takeThread(nil)"), "false");
    EXPECT_THAT(run("return takeThread(1)"), HasSubstr("arg 1 expect thread, got number"));
    // rawequal shows that the round trip hands back the very same table and not a copy.
    EXPECT_EQ(run("return rawequal(takeTable(t), t)"), "true");
    EXPECT_EQ(run("return takeTable(nil)"), "nil");
    EXPECT_THAT(run("return takeTable('t')"), HasSubstr("arg 1 expect table, got string"));
    EXPECT_EQ(run("return rawequal(takeFunction(one), one)"), "true");
    EXPECT_THAT(run("return takeFunction({})"), HasSubstr("arg 1 expect function, got table"));
    lua_getglobal(L, "co");
    EXPECT_TRUE(TarvixObject::checkVar(L, 1).Is<core::Ref<LuaThread>>());
    lua_settop(L, 0);
}

TEST_F(HandlesTest, DelegateReleaseClearsItsEntry) {
    state->doString("__LuaDelegate = __LuaDelegate or {}");
    lua_getglobal(L, "one");
    // luaL_ref pops the function and stores it in the registry, and the delegate is built on that
    // slot. The next chunk records the slot number under the function, giving the release an entry
    // to clear.
    auto handle = core::MakeRef<LuaDelegate>(L, luaL_ref(L, LUA_REGISTRYINDEX));
    const std::string reference = std::to_string(handle->Ref());
    state->doString("__LuaDelegate[one] = " + reference);
    // Dropping the last reference only queues the release, so the entry survives until the tick.
    handle = nullptr;
    EXPECT_EQ(run("return __LuaDelegate[one]"), reference) << "kept until the tick";
    state->tick();
    EXPECT_EQ(run("return __LuaDelegate[one]"), "nil");
}

}  // namespace
}  // namespace tarvix::bridge
