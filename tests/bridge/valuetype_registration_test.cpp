// How the value-type script takes the place of the framework's class tables in Engine.
#include <gtest/gtest.h>

#include "bridge/valuetype_fixture.hpp"
#include "platform/core/Exception.hpp"

namespace tarvix::bridge::testing {
namespace {

// tostring of what `expression` gives in the state, without the snippet runner's use of Engine.
std::string evaluate(ValueTypeState& state, const std::string& expression) {
    // The snippet runner reads Engine.Vector2 before anything else, which would raise an error
    // when Engine is nil. The tostring call turns nil and booleans into text, so lua_tostring has
    // a string to return.
    if (luaL_dostring(state.L, ("return tostring(" + expression + ")").c_str()) != 0)
        return std::string("error: ") + lua_tostring(state.L, -1);
    // Copied before the pop, after which Lua may free the text.
    std::string result = lua_tostring(state.L, -1);
    lua_pop(state.L, 1);
    return result;
}

// The script takes the bindings as present only if Engine has a Vector2 table, so both an absent
// Engine and one holding just Vector3 must lead to the notice.
TEST(ValueTypeRegistration, WithoutTheBindingsPrintsANoticeAndReplacesNothing) {
    struct Case {
        const char* bindings;
        const char* engineAfter;
    };
    for (const Case c : {Case{"", "nil"}, Case{"Engine = {Vector3 = {}}", "table"}}) {
        SCOPED_TRACE(c.bindings);
        // The prelude runs before the value-type script, so replacing print here captures what
        // that script prints.
        const std::string prelude =
            std::string(c.bindings) + " printed = {} print = function(text) printed[#printed + 1] = text end";
        ValueTypeState state{prelude.c_str()};
        // Joining the count to the text also proves that the notice is printed once.
        EXPECT_EQ(evaluate(state, "#printed .. ' ' .. printed[1]"),
                  "1 ValueTypeScript: the engine bindings are missing; the value types are not replaced");
        EXPECT_EQ(evaluate(state, "type(rawget(_G, 'Engine'))"), c.engineAfter);
        EXPECT_EQ(evaluate(state, "rawget(_G, 'Engine.Vector3.Instance')"), "nil");
        // A replaced class is its own metatable, so a Vector3 without one is still the original
        // table. The "Engine and" part avoids indexing nil in the first case.
        EXPECT_EQ(evaluate(state, "Engine and getmetatable(Engine.Vector3)"), "nil");
    }
}

TEST(ValueTypeRegistration, PublishesInstanceTablesOverTheBindings) {
    // raw2 keeps hold of the original Vector2 table, which registration is about to replace.
    ValueTypeState state{(std::string(kEngineBindingsStandIn) + " raw2 = Engine.Vector2").c_str()};
    for (const char* name : {"Vector2", "Vector3", "Vector4", "Quaternion", "Color"}) {
        SCOPED_TRACE(name);
        const std::string t = std::string("Engine.") + name;
        // The lookups use rawget so that inherited fields cannot satisfy them. The instance table
        // is stored in _G under one flat key with dots in it, such as "Engine.Vector2.Instance",
        // not as nested tables. Only Vector2 existed beforehand, so only its class has a replaced
        // table in __raw.
        const std::string check = "local class = " + t +
                                  " local value = class.New()"
                                  " return rawget(class, '__typename') == '" +
                                  name +
                                  "'"
                                  " and getmetatable(class) == class"
                                  " and rawget(getmetatable(value), '__typename') == '" +
                                  name +
                                  "'"
                                  " and _G['" +
                                  t +
                                  ".Instance'] == getmetatable(value)"
                                  " and rawget(class, '__raw') == " +
                                  (std::string(name) == "Vector2" ? "raw2" : "nil");
        EXPECT_EQ(state.run(check), "true");
    }
}

// Stands in for the framework's bindings: class tables whose static table has members, and the
// framework quaternion's instance table with the members that the script forwards to.
constexpr const char* frameworkBindings = R"lua(
    local raw = setmetatable({__fullname = "Engine.Vector3, Tarvix"},
        {Native = function(v) return "native " .. tostring(v) end, lower = function() end,
         New = function() return "framework New" end, Constant = 5, __call = function() end})
    Engine = {Vector2 = {}, Vector3 = raw, Other = "kept"}
    calls = {}
    _G["Engine.Quaternion.Instance"] = {
        eulerAngles = {function(q) return "euler of " .. q.w end,
                       function(q, v) q[1], q[2], q[3] = v.x, v.y, v.z end},
        SetFromToRotation = function(q, from, to) calls[#calls + 1] = "fromto " .. tostring(from) .. tostring(to) end,
        SetLookRotation = function(q, view, up) calls[#calls + 1] = "look " .. tostring(up) end,
    }
)lua";

class ValueTypeOverBindings : public ::testing::Test {
protected:
    // Built anew for each test, so the calls list starts out empty every time.
    ValueTypeState state{frameworkBindings};
};

// Native is found through the metatable of the replaced class and carried over. The script's own
// New wins over the framework's, while lower, with its small initial, and Constant, which is no
// function, are left out.
TEST_F(ValueTypeOverBindings, KeepsReplacedClassAndItsUpperCaseStaticFunctions) {
    EXPECT_EQ(state.run("return Engine.Other"), "kept");
    EXPECT_EQ(state.run("return rawget(V3, '__raw').__fullname"), "Engine.Vector3, Tarvix");
    EXPECT_EQ(state.run("return V3.Native(V3.one)"), "native Vector3(1.000000,1.000000,1.000000)");
    EXPECT_EQ(state.run("return V3.New(1, 2, 3)"), "Vector3(1.000000,2.000000,3.000000)");
    EXPECT_EQ(state.run("return tostring(V3.lower) .. tostring(V3.Constant)"), "nilnil");
}

TEST_F(ValueTypeOverBindings, ForwardsQuaternionMembersToTheFramework) {
    // The first function of the eulerAngles pair is the getter and receives the quaternion, here
    // with w = 1.
    EXPECT_EQ(state.run("return Q(0, 0, 0, 1).eulerAngles"), "euler of 1");
    // The second function is the setter. It writes slots 1 to 3, which are x, y and z, so w in
    // slot 4 stays 1.
    EXPECT_EQ(state.run("local q = Q.identity q.eulerAngles = V3(1, 2, 3) return q"),
              "Quaternion(1.000000,2.000000,3.000000,1.000000)");
    EXPECT_EQ(state.run("Q.identity:SetFromToRotation(V3.up, V3.right) return calls[1]"),
              "fromto Vector3(0.000000,1.000000,0.000000)Vector3(1.000000,0.000000,0.000000)");
    // Calls add up within this test, so this one is the second entry. With no up argument, the
    // script passes (0, 1, 0).
    EXPECT_EQ(state.run("Q.identity:SetLookRotation(V3.forward) return calls[2]"),
              "look Vector3(0.000000,1.000000,0.000000)");
    EXPECT_EQ(state.run("Q.identity:SetLookRotation(V3.forward, V3.down) return calls[3]"),
              "look Vector3(0.000000,-1.000000,0.000000)");
}

TEST(ValueTypeRegistration, ChunkFailureIsReportedAndLeavesTheStack) {
    // The state is made by hand because ValueTypeState registers in its constructor: the exception
    // would leave no object to inspect.
    lua_State* L = luaL_newstate();
    luaL_openlibs(L);
    luaL_dostring(L, "Engine = 42");  // not a table: the chunk cannot store its classes
    // A marker below anything reg pushes; a depth of 1 after the throw shows that the error
    // message was taken off again.
    lua_pushinteger(L, 7);
    EXPECT_THROW(TarvixValueType::reg(L), core::Exception);
    EXPECT_EQ(lua_gettop(L), 1);
    lua_close(L);
}

}  // namespace
}  // namespace tarvix::bridge::testing
