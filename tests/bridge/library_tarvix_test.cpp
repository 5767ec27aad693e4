// The functions of the `Tarvix` table, run as snippets in a real state.
#include <gtest/gtest.h>

#include "bridge/marshal/LuaOut.hpp"
#include "library_fixture.hpp"
#include "platform/core/Array.hpp"
#include "platform/core/Delegate.hpp"
#include "platform/core/List.hpp"
#include "platform/engine/GameObject.hpp"

namespace tarvix::bridge::testing {
namespace {

using LibraryTarvixTest = LibraryFixture;

// Runs the functions of the Tarvix table as script snippets and compares the text of their first
// result. Tests that need a framework object make it in C++, publish it with setGlobal and let the
// snippets use it by name. Where text cannot show enough, such as an array's element type or a
// delegate's behaviour, the snippet leaves its result in a global and the test fetches that object
// back through the script stack. Those fetches pop what they push, so the stack keeps its height.
TEST_F(LibraryTarvixTest, VersionAndOutMarker) {
    expectCases({
        {"return Tarvix.version", "5376"},
        {"Tarvix.version = 1", "error: property version is read only"},
        {"return rawequal(Tarvix.out, Tarvix.out)", "true"},
        {"return type(Tarvix.out)", "userdata"},
    });
    lua_getglobal(L, "Tarvix");
    lua_getfield(L, -1, "out");
    // The userdata must resolve to the one marker object that Helper hands out, which equality on
    // the script side alone would not show.
    EXPECT_EQ(TarvixObject::checkObj(L, -1), &Helper::luaOut());
    lua_pop(L, 2);
}

// A destroyed engine object counts as null although its userdata and the C++ reference still
// exist. Other values that are not nil, such as 0 or an empty table, are not null, and a userdata
// without an object is an error instead of an answer.
TEST_F(LibraryTarvixTest, IsNullTellsNilDestroyedAndLiveObjects) {
    auto live = core::MakeRef<engine::GameObject>("live");
    auto gone = core::MakeRef<engine::GameObject>("gone");
    setGlobal("live", live.get());
    setGlobal("gone", gone.get());
    setGlobal("counter", core::MakeRef<Counter>(1).get());
    // Destroying comes after setGlobal, so the script already holds the userdata of an object that
    // then dies under it.
    engine::EngineObject::DestroyImmediate(gone.get());
    expectCases({
        {"return Tarvix.IsNull(nil)", "true"},
        {"return Tarvix.IsNull(gone)", "true"},
        {"return Tarvix.IsNull(live)", "false"},
        {"return Tarvix.IsNull(counter)", "false"},
        {"return Tarvix.IsNull({})", "false"},
        {"return Tarvix.IsNull(0)", "false"},
        {"return Tarvix.IsNull(Tarvix.Class(Counter)(2))", "false"},
        {"return Tarvix.IsNull(newproxy())", "error: the userdata carries no object"},
    });
}

// Bytes must survive an embedded zero: the script string has the three bytes 97, 0 and 98, and the
// round trip gives all three back. A number is converted through its text, so 12 yields two bytes.
// ToString answers nil for plain strings and numbers, but gives the text of an object such as the
// counter.
TEST_F(LibraryTarvixTest, BytesAndTexts) {
    setGlobal("counter", core::MakeRef<Counter>(3).get());
    expectCases({
        {"local b = Tarvix.ToBytes('a\\0b') return b.Length .. ',' .. b[1] .. ',' .. b[2] .. ',' .. b[3]",
         "3,97,0,98"},
        {"return Tarvix.ToBytes(12).Length", "2"},
        {"return Tarvix.ToBytes({})", "nil"},
        {"return #Tarvix.ToString(Tarvix.ToBytes('a\\0b'))", "3"},
        {"return Tarvix.ToString(Tarvix.ToBytes('a\\0b')) == 'a\\0b'", "true"},
        {"return Tarvix.ToString('plain')", "nil"},
        {"return Tarvix.ToString(5)", "nil"},
        {"return Tarvix.ToString(nil)", "nil"},
        {"return Tarvix.ToString(counter)", "Counter(3)"},
    });
}

// Elements are converted to the named type one by one, so 1, 2.0 and '3' become integers that sum
// to 6, and 7 becomes text in a String array. One element that cannot be converted fails the whole
// call, while an empty table gives an array of length 0.
TEST_F(LibraryTarvixTest, MakeArrayConvertsEveryElement) {
    expectCases({
        {"local a = Tarvix.MakeArray('System.Int32', {1, 2.0, '3'}) return a.Length .. ':' .. a[1] + a[2] + "
         "a[3]",
         "3:6"},
        {"local a = Tarvix.MakeArray('System.String', {'x', 7}) return tostring(a) .. ' ' .. a[2]",
         "Array<String> 7"},
        {"return Tarvix.MakeArray('System.Double', {}).Length", "0"},
        {"return Tarvix.MakeArray('System.Int32', 5)", "error: arg 2 expect table, got number"},
        {"return Tarvix.MakeArray('System.Int32', {'x'})", "error: 'x' is not a valid Int32"},
    });
}

// With the root type each element keeps its own kind, so 1.5 reads back as a number and the
// counter as the same object. A value record is stored with its fields intact, as Rect(1, 2, 3, 4)
// shows by its width of 3. The bare "error: " expectation accepts whatever message the refusal
// carries.
TEST_F(LibraryTarvixTest, MakeArrayOfTheRootTypeBoxesValuesAndOfValueRecordsKeepsThem) {
    auto counter = core::MakeRef<Counter>(2);
    setGlobal("counter", counter.get());
    expectCases({
        {"local a = Tarvix.MakeArray('System.Object', {1.5, true, 'x', counter}) "
         "return a.Length .. ' ' .. tostring(a[4] == counter) .. ' ' .. tostring(a[1] ~= nil) .. ' ' .. "
         "tostring(a[2] ~= nil) .. ' ' .. tostring(a[3] ~= nil)",
         "4 true true true true"},
        {"local a = Tarvix.MakeArray('System.Object', {1.5, 'x', false}) "
         "return type(a[1]) .. ' ' .. a[1] .. ' ' .. a[2] .. ' ' .. tostring(a[3])",
         "number 1.5 x false"},
        {"local a = Tarvix.MakeArray('Engine.Rect', {Engine.Rect(1, 2, 3, 4)}) return a.Length .. ' ' .. "
         "a[1].width",
         "1 3"},
        {"local a = Tarvix.MakeArray('Engine.Vector3', {Engine.Vector3(1, 2, 3)}) return a[1].z", "3"},
        {"return Tarvix.MakeArray('Engine.Rect', {5})", "error: "},
        {"return Tarvix.MakeArray('Engine.Rect', {}).Length", "0"},
    });
}

// A derived object fits an array of its base class, but a base object does not fit an array of the
// derived class. The same check applies to later writes through an index, where nil is allowed.
// Enumeration elements may be given as members or as integers: Move is 2, so Move and 3 add up to
// 5.
TEST_F(LibraryTarvixTest, MakeArrayOfAClassInterfaceOrEnumerationKeepsItsElementType) {
    auto counter = core::MakeRef<Counter>(2);
    auto loud = core::MakeRef<LoudCounter>(5);
    setGlobal("counter", counter.get());
    setGlobal("loud", loud.get());
    expectCases({
        {"counters = Tarvix.MakeArray('Tests.Counter', {counter, loud}) "
         "return tostring(counters) .. ' ' .. counters.Length .. ' ' .. tostring(counters[2] == loud)",
         "Array<Counter> 2 true"},
        {"counters[1] = nil return counters[1]", "nil"},
        {"counters[1] = Tarvix.MakeArray('System.Int32', {1})",
         "error: Unable to cast object of type 'System.Int32[]' to type 'Tests.Counter'."},
        {"return Tarvix.MakeArray('Tests.LoudCounter', {counter})",
         "error: Unable to cast object of type 'Tests.Counter' to type 'Tests.LoudCounter'."},
        {"local ints = Tarvix.MakeArray('System.Int32', {1}) "
         "return Tarvix.MakeArray('System.Collections.IEnumerable', {ints})[1].Length",
         "1"},
        {"return Tarvix.MakeArray('System.Collections.IEnumerable', {counter})",
         "error: Unable to cast object of type 'Tests.Counter' to type 'System.Collections.IEnumerable'."},
        {"states = Tarvix.MakeArray('Tests.ActorState', {ActorState.Move, 3}) return states[1] + states[2]",
         "5"},
        {"return Tarvix.MakeArray('Tests.ActorState', {'x'})", "error: 'x' is not a valid"},
    });
    // The snippets left counters and states as globals so that the element types can be read here
    // from the C++ objects.
    lua_getglobal(L, "counters");
    lua_getglobal(L, "states");
    EXPECT_EQ(TarvixObject::checkObj(L, -2)->GetType().FullName(), "Tests.Counter[]");
    auto* states = dynamic_cast<core::ArrayBase*>(TarvixObject::checkObj(L, -1));
    ASSERT_NE(states, nullptr);
    EXPECT_EQ(states->GetType().FullName(), "Tests.ActorState[]");
    // GetValue counts from 0, so this is the element that scripts reach as states[1].
    EXPECT_EQ(states->GetValue(0).Get<ActorState>(), ActorState::Move);
    lua_pop(L, 2);
}

// The argument's kind picks the constructor: 5 sets the count and 'named' sets the name. When no
// constructor fits, the call returns no values at all, which select('#') tells apart from a
// returned nil. An unknown type name raises an error instead.
TEST_F(LibraryTarvixTest, CreateClassChoosesTheFirstFittingConstructor) {
    expectCases({
        {"return Tarvix.CreateClass('Tests.Counter', 5).count", "5"},
        {"return Tarvix.CreateClass('Tests.Counter', 'named').Name", "named"},
        {"return select('#', Tarvix.CreateClass('Tests.Counter', {}))", "0"},
        {"return Tarvix.CreateClass('Tests.Nothing')", "error: Can't find Tests.Nothing to create"},
        {"return Tarvix.GetClass('Tests.Nothing')", "error: Can't find Tests.Nothing to create"},
    });
}

// As leaves the object itself alone and changes which class's members it answers with, so a
// LoudCounter shown as Counter reports the Kind of Counter.
TEST_F(LibraryTarvixTest, AsChangesTheClassAnObjectShows) {
    setGlobal("counter", core::MakeRef<LoudCounter>(4).get());
    expectCases({
        {"return counter:Kind()", "loud counter"},
        {"return Tarvix.As(counter, Counter):Kind()", "counter"},
        {"return Tarvix.As(counter, 5)", "error: No matched type of param 2"},
        {"return Tarvix.As(counter, {})", "error: No matched type of param 2"},
        {"return Tarvix.As(1, Counter)", "error: No matched type of param 1"},
        // Any class table is accepted; the members of the wrong class then refuse the object.
        {"return Tarvix.As(counter, FieldActor):GetFieldDestination()",
         "error: Unable to cast object of type 'Tests.LoudCounter' to type 'Tests.FieldActor'"},
    });
}

// Each step appends a digit, so 3, 5 and 8 give 358 and a wrong order would show in the result. At
// the end the iterator returns no values, as the count of 0 for the empty list shows.
TEST_F(LibraryTarvixTest, IterWalksAnEnumerableToItsEnd) {
    setGlobal("numbers", core::MakeRef<core::List<int32_t>>(std::initializer_list<int32_t>{3, 5, 8}).get());
    setGlobal("empty", core::MakeRef<core::List<int32_t>>().get());
    expectCases({
        {"local s = 0 for v in Tarvix.iter(numbers) do s = s * 10 + v end return s", "358"},
        {"return select('#', Tarvix.iter(empty)())", "0"},
        {"return Tarvix.iter({})", "error: passed in object isn't enumerable"},
        // A list changed under its enumerator fails the next step, raised as a script error.
        {"for v in Tarvix.iter(numbers) do numbers:Add(v) end", "error: InvalidOperation"},
        {"return Tarvix.iter(Tarvix.CreateClass('Tests.Counter', 1))",
         "error: passed in object isn't enumerable"},
    });
}

TEST_F(LibraryTarvixTest, CreateActionCallsTheFunctionEachTimeItRuns) {
    state->doString(
        "calls = 0 action = Tarvix.CreateAction(function() calls = calls + 1 end)"
        " missing = Tarvix.CreateAction(nil)");
    // Fetches a global as a typed delegate reference. A global holding an object of another type
    // gives a null reference, which the ASSERT_TRUE after each call catches. Popping early is fine
    // because the global still holds the object.
    auto actionOf = [this](const char* name) {
        lua_getglobal(L, name);
        auto* action = dynamic_cast<core::Delegate<void()>*>(TarvixObject::checkObj(L, -1));
        lua_pop(L, 1);
        return core::Ref<core::Delegate<void()>>(action);
    };
    core::Ref<core::Delegate<void()>> action = actionOf("action");
    ASSERT_TRUE(action);
    action->Invoke();
    action->Invoke();
    // Two calls to Invoke must give two runs of the script function, counted in a script global.
    EXPECT_EQ(run("return calls"), "2");

    core::Ref<core::Delegate<void()>> missing = actionOf("missing");
    ASSERT_TRUE(missing);
    // Creating an action from nil succeeds and gives a real delegate; the failure comes when it is
    // invoked.
    EXPECT_THROW(missing->Invoke(), core::Exception);
}

}  // namespace
}  // namespace tarvix::bridge::testing
