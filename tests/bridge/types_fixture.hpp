// A real script state with the base object table, the value-type script and the fixture classes
// registered, and a snippet runner that also watches the native stack.
#pragma once

#include <gtest/gtest.h>

#include <lua.hpp>
#include <string>

#include "bridge/TarvixObject.hpp"
#include "bridge/TarvixValueType.hpp"
#include "bridge/TypeTables.hpp"
#include "bridge/binders/ListWrappers.hpp"
#include "fixtures/FieldActors.hpp"
#include "fixtures/RectBinding.hpp"
#include "fixtures/UpdateProbe.hpp"
#include "state_fixture.hpp"
#include "valuetype_fixture.hpp"

namespace tarvix::bridge::testing {

// One snippet (a function body ending in `return`) and the text form of its first result, or
// "error: " followed by the script error's message.
struct ScriptCase {
    const char* snippet;
    const char* expected;
};

inline void PrintTo(const ScriptCase& c, std::ostream* out) { *out << c.snippet; }

class TypesFixture : public StateFixture<> {
protected:
    void SetUp() override {
        StateFixture::SetUp();
        ASSERT_EQ(luaL_dostring(L, kEngineBindingsStandIn), 0);
        TarvixValueType::reg(L);
        state->openBridgeLib();
        TypeTables::init(L);
        for (auto* registration : {&regSceneUnit, &regFieldActor, &regHeroActor, &regMonsterActor,
                                   &regActorState, &regRect, &regListInt, &regUpdateProbe, &regSliderEvent})
            registration(L);
        EXPECT_EQ(lua_gettop(L), 0) << "registration left values on the stack";
    }

    // Global `name` := the object, pushed through the object cache.
    void setGlobal(const char* name, core::Object* object) {
        TarvixObject::pushObject(L, object);
        lua_setglobal(L, name);
    }

    std::string run(const std::string& snippet) {
        const int top = lua_gettop(L);
        core::Var result =
            state->doString("local ok, r = pcall(function() " + snippet +
                            "\nend) if ok then return tostring(r) end return 'error: ' .. tostring(r)");
        EXPECT_EQ(lua_gettop(L), top) << "stack height changed by: " << snippet;
        return result.IsNull() ? "(no result)" : result.Text();
    }

    // An expected "error: {text}" needs a script error whose message contains the text (the script
    // runtime may put a position before it); any other expectation is exact.
    void expectCases(std::initializer_list<ScriptCase> cases) {
        for (const ScriptCase& c : cases) {
            const std::string result = run(c.snippet);
            const std::string expected = c.expected;
            if (expected.starts_with("error: "))
                EXPECT_TRUE(result.starts_with("error: ") &&
                            result.find(expected.substr(7)) != std::string::npos)
                    << c.snippet << "\n  gave: " << result << "\n  expected: " << expected;
            else
                EXPECT_EQ(result, expected) << c.snippet;
        }
    }

    void collect() { lua_gc(L, LUA_GCCOLLECT, 0); }
};

}  // namespace tarvix::bridge::testing
