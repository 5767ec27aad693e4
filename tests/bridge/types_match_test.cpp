// matchType: the fit of script values to parameter types, singly and as counted argument runs.
#include <gtest/gtest.h>

#include "bridge/handles/LuaFunction.hpp"
#include "bridge/handles/LuaTable.hpp"
#include "bridge/marshal/LuaOut.hpp"
#include "bridge/marshal/Marshal.hpp"
#include "bridge/marshal/MatchType.hpp"
#include "platform/core/Array.hpp"
#include "platform/core/Delegate.hpp"
#include "platform/core/Rect.hpp"
#include "platform/engine/GameObject.hpp"
#include "types_fixture.hpp"

namespace tarvix::bridge::testing {
namespace {

// Decides whether script values fit native parameter types, using a real script state. A test
// writes its values as script expressions, has the state evaluate them, puts the results on the
// stack and hands their positions to matchType, one at a time or as a run with a fixed count. The
// same kinds of value also go through Marshal<T>::match and Marshal<T>::check, which have to agree
// with matchType. Expressions can name the globals set in SetUp, and the stack is emptied between
// values because several checks use the absolute index 1.
struct MatchCase {
    const char* value;       // script expression
    const core::Type& type;  // parameter type
    bool fits;
};

class MatchTypeTest : public TypesFixture {
protected:
    void SetUp() override {
        // Must come first: it creates the state and registers the classes whose objects are pushed
        // below.
        TypesFixture::SetUp();
        scene = core::MakeRef<engine::GameObject>("field");
        setGlobal("actor", scene->AddComponent<FieldActor>().get());
        setGlobal("hero", scene->AddComponent<HeroActor>().get());
        setGlobal("out", core::MakeRef<LuaOut>().get());
        // Publishes the type descriptor itself as an object. Scripts can thus name a type in two
        // ways, by this userdata or by the class table FieldActor, and the cases below expect both
        // to fit a type parameter. The cast is there because setGlobal takes a non-const object.
        setGlobal("descriptor", const_cast<core::Type*>(&FieldActor::StaticType()));
    }

    // Pushes the values of a comma-separated expression list; answers the stack top.
    int push(const std::string& values) {
        state->doString("pushed = { " + values + " }");
        lua_getglobal(L, "pushed");
        // Relies on the table length, so the list should hold no nil: a hole makes the length
        // ambiguous and a trailing nil is not counted.
        const int count = static_cast<int>(lua_objlen(L, -1));
        const int table = lua_gettop(L);
        for (int i = 1; i <= count; ++i) lua_rawgeti(L, table, i);
        // Taking the table out from under the values shifts them down by one. On a stack that was
        // empty before, the first value then sits at index 1 and the returned top equals the
        // count.
        lua_remove(L, table);
        return lua_gettop(L);
    }

    bool fits(const MatchCase& c) {
        state->doString(std::string("value = ") + c.value);
        // Pushes a slot even when the expression is nil, so nil is matched as a present value and
        // not as a missing argument.
        lua_getglobal(L, "value");
        const bool result = matchType(L, lua_gettop(L), c.type);
        lua_settop(L, 0);
        return result;
    }

    core::Ref<engine::GameObject> scene;
};

// Matching is stricter than conversion: '5' does not fit an integer, nor 5 a string. Nil fits
// strings and reference types but not numbers or structs such as Rect. Objects fit their own class
// and its bases, so hero passes for FieldActor while actor fails for HeroActor.
TEST_F(MatchTypeTest, OneValueAgainstOneType) {
    const core::Type& boolean = core::TypeOf<bool>();
    const core::Type& int32 = core::TypeOf<int32_t>();
    const core::Type& text = core::TypeOf<std::string>();
    const MatchCase cases[] = {
        {"5", boolean, false},  // a number never fits a boolean parameter
        {"true", boolean, true},
        {"5", int32, true},
        {"5", core::TypeOf<ActorState>(), true},
        {"5", text, false},
        {"'5'", int32, false},
        {"'5'", text, true},
        {"nil", text, true},
        {"nil", FieldActor::StaticType(), true},
        {"nil", int32, false},
        {"nil", core::TypeOf<core::Rect>(), false},
        {"{}", LuaTable::StaticType(), true},
        {"{}", core::Array<int32_t>::StaticType(), true},
        {"Engine.Vector3(1, 2, 3)", core::TypeOf<core::Vector3>(), true},
        {"Engine.Vector3(1, 2, 3)", core::TypeOf<core::Vector2>(), false},
        {"{}", core::TypeOf<core::Vector3>(), false},
        {"FieldActor", core::Type::StaticType(), true},
        {"descriptor", core::Type::StaticType(), true},
        {"'Tests.FieldActor'", core::Type::StaticType(), false},
        {"function() end", LuaFunction::StaticType(), true},
        {"function() end", core::Delegate<void()>::StaticType(), true},
        {"function() end", FieldActor::StaticType(), false},
        {"hero", FieldActor::StaticType(), true},
        {"actor", HeroActor::StaticType(), false},
        {"actor", core::Object::StaticType(), true},
        {"coroutine.create(print)", core::Object::StaticType(), true},
        {"out", LuaOut::StaticType(), true},
        {"nil", LuaOut::StaticType(), true},
        {"0", LuaOut::StaticType(), false},
    };
    for (const MatchCase& c : cases) EXPECT_EQ(fits(c), c.fits) << c.value << " for " << c.type.FullName();
}

// The bindings' typed match of a kind agrees with matchType, and whatever it accepts passes the
// kind's check: overloads of one count never choose a form whose reading then fails.
template <class T>
void expectTypedMatchAgrees(lua_State* L, const char* value) {
    // Reads index 1, so the caller must leave the value under test alone on the stack.
    const bool fits = Marshal<T>::match(L, 1);
    EXPECT_EQ(fits, matchType(L, 1, core::TypeOf<T>())) << value << " for " << core::TypeOf<T>().FullName();
    // The check is run only for accepted values. A refused value may or may not pass it, and the
    // test makes no claim about that.
    if (fits) {
        EXPECT_NO_THROW(Marshal<T>::check(L, 1)) << value << " for " << core::TypeOf<T>().FullName();
    }
}

TEST_F(MatchTypeTest, TypedMatchAgreesWithMatchTypeAndTheCheck) {
    // Values on the border between kinds matter most here. For 2.5 against int32_t, for instance,
    // the test does not say which answer is right, only that both matchers give the same one.
    for (const char* value : {"5", "2.5", "true", "false", "nil", "'x'", "{}", "actor"}) {
        state->doString(std::string("value = ") + value);
        lua_getglobal(L, "value");
        expectTypedMatchAgrees<bool>(L, value);
        expectTypedMatchAgrees<int32_t>(L, value);
        expectTypedMatchAgrees<float>(L, value);
        expectTypedMatchAgrees<ActorState>(L, value);
        expectTypedMatchAgrees<std::string>(L, value);
        lua_settop(L, 0);
    }
}

TEST_F(MatchTypeTest, AUserdataWithoutObjectFailsTheCall) {
    // Two statements: gone is a second name for actor's userdata, and Unlink then cuts that
    // userdata from its object. Matching it has to throw; a plain false would look like an
    // ordinary misfit.
    state->doString("gone = actor gone:Unlink()");
    lua_getglobal(L, "gone");
    EXPECT_THROW(matchType(L, 1, FieldActor::StaticType()), core::Exception);
    lua_settop(L, 0);
}

TEST_F(MatchTypeTest, CountedRunsNeedTheExactCount) {
    const core::Type& int32 = core::TypeOf<int32_t>();
    const core::Type& text = core::TypeOf<std::string>();
    const int total = push("1, 'a', 3");
    // Three values are present from position 1 but two types are given, so the run fails although
    // 1 and 'a' both fit.
    EXPECT_FALSE(matchType(L, total, 1, int32, text));
    EXPECT_TRUE(matchType(L, total, 1, int32, text, int32));
    EXPECT_FALSE(matchType(L, total, 1, int32, int32, int32));  // stops at the misfit
    // Starting at position 2 leaves 'a' and 3, which match the two types in both count and kind.
    EXPECT_TRUE(matchType(L, total, 2, text, int32));
    // C++ has no zero-length arrays, so the array holds one entry and the span below takes none of
    // it. Starting at total + 1 leaves no values either, and zero against zero is a match.
    const core::Type* none[] = {&int32};
    EXPECT_TRUE(matchType(L, total, total + 1, std::span<const core::Type* const>(none, 0)));
    const core::ParameterInfo parameters[] = {{.name = "a", .type = &text}, {.name = "b", .type = &int32}};
    EXPECT_TRUE(matchType(L, total, 2, std::span<const core::ParameterInfo>(parameters)));
    lua_settop(L, 0);
}

}  // namespace
}  // namespace tarvix::bridge::testing
