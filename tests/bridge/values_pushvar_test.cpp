// Run-time dispatch of pushVar: values boxed as objects, script handles and framework functions.
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include "bridge/handles/LuaDelegate.hpp"
#include "bridge/marshal/LuaCSFunctionObject.hpp"
#include "platform/core/Boxed.hpp"
#include "values_fixture.hpp"

namespace tarvix::bridge {
namespace {

using ::testing::HasSubstr;
using testing::Probe;

// Boxed values go through pushVar into Lua globals, and snippets then report the type and value a
// script sees. Boxes of primitives and strings arrive as plain Lua values, a delegate as userdata
// and a function object as a callable function. One test calls pushObject directly instead, which
// keeps a boxed string as userdata.
class PushVarTest : public testing::ValuesFixture {
protected:
    void setVar(const char* name, const core::Var& value) {
        setGlobal(name, [&] { TarvixObject::pushVar(L, value); });
    }
};

TEST_F(PushVarTest, BoxedPrimitivesReachScriptsAsTheirValues) {
    setVar("int", core::Var(core::MakeRef<core::Boxed<int32_t>>(5)));
    // 2^40 does not fit in 32 bits, so narrowing on the way would show, yet a double holds it
    // exactly.
    setVar("big", core::Var(core::MakeRef<core::Boxed<uint64_t>>(uint64_t{1} << 40)));
    setVar("real", core::Var(core::MakeRef<core::Boxed<double>>(2.5)));
    setVar("flag", core::Var(core::MakeRef<core::Boxed<bool>>(true)));
    setVar("text", core::Var(core::MakeRef<core::Boxed<std::string>>(std::string("hi"))));
    struct Case {
        const char* snippet;
        const char* expected;
    };
    // The type is joined to the value because the number 5 and the string "5" would print alike.
    for (const Case& c : std::initializer_list<Case>{
             {"return type(int) .. ' ' .. int", "number 5"},
             {"return big == 2 ^ 40", "true"},
             {"return type(real) .. ' ' .. real", "number 2.5"},
             {"return type(flag) .. ' ' .. tostring(flag)", "boolean true"},
             {"return type(text) .. ' ' .. text", "string hi"},
         })
        EXPECT_EQ(run(c.snippet), c.expected) << c.snippet;
}

TEST_F(PushVarTest, AUserdataCarryingTextReadsAsText) {
    expose("asText", &testing::echo<std::string>);
    core::Ref<core::Boxed<std::string>> text = core::MakeRef<core::Boxed<std::string>>(std::string("boxed"));
    setGlobal("text", [&] { TarvixObject::pushObject(L, text.get()); });
    setGlobal("probe", [&] { TarvixObject::pushObject(L, core::MakeRef<Probe>().get()); });
    // Checked first: if the box had arrived as a Lua string, the next read would prove nothing.
    EXPECT_EQ(run("return type(text)"), "userdata");
    EXPECT_EQ(run("return asText(text)"), "boxed");
    EXPECT_EQ(run("return asText(12)"), "12");
    EXPECT_EQ(run("return asText(probe)"), "");  // like any other non-text value
}

TEST_F(PushVarTest, HandlesOfDerivedKindsGoThroughTheObjectCache) {
    lua_pushcfunction(L, [](lua_State*) { return 0; });
    // luaL_ref pops the function, leaving the stack empty before the globals are set.
    core::Ref<LuaDelegate> delegate = core::MakeRef<LuaDelegate>(L, luaL_ref(L, LUA_REGISTRYINDEX));
    setVar("first", core::Var(delegate));
    setVar("second", core::Var(delegate));
    EXPECT_EQ(run("return type(first)"), "userdata");
    // rawequal skips any __eq, so both pushes must have given the very same userdata.
    EXPECT_EQ(run("return rawequal(first, second)"), "true");
}

TEST_F(PushVarTest, AFrameworkFunctionObjectIsACheckedScriptFunction) {
    auto function = core::MakeRef<LuaCSFunctionObject>([](lua_State* state) {
        // Operands start at slot 2, so add(2) leaves slot 3 empty and takes the error path.
        if (!lua_isnumber(state, 3)) return TarvixObject::error(state, "two numbers expected");
        lua_pushnumber(state, lua_tonumber(state, 2) + lua_tonumber(state, 3));
        return TarvixObject::ok(state, 1);
    });
    setVar("add", core::Var(function));
    // With the test's own reference gone and garbage collected, the script function alone must
    // keep the callable alive.
    function = nullptr;
    collect();
    EXPECT_EQ(run("return type(add)"), "function");
    EXPECT_EQ(run("return add(2, 3)"), "5");
    EXPECT_THAT(run("return add(2)"), HasSubstr("two numbers expected"));
    EXPECT_EQ(lua_gettop(L), 0);
}

}  // namespace
}  // namespace tarvix::bridge
