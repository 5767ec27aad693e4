// A real script state with the base object table, the value-type script and the fixture classes
// registered, and a snippet runner that also watches the native stack.
#pragma once

#include <gtest/gtest.h>

#include <lua.hpp>
#include <string>

#include "bridge/binders/EngineWrappers.hpp"
#include "bridge/binders/ListWrappers.hpp"
#include "bridge/marshal/TarvixObject.hpp"
#include "bridge/marshal/TypeTables.hpp"
#include "bridge/valuetypes/TarvixValueType.hpp"
#include "fixtures/FieldActors.hpp"
#include "fixtures/UpdateProbe.hpp"
#include "script_case.hpp"
#include "state_fixture.hpp"
#include "valuetype_fixture.hpp"

namespace tarvix::bridge::testing {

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

    std::string run(const std::string& snippet) { return runSnippet(*state, snippet); }
    void expectCases(std::initializer_list<ScriptCase> cases) { expectScriptCases(*state, cases); }

    void collect() { lua_gc(L, LUA_GCCOLLECT, 0); }
};

}  // namespace tarvix::bridge::testing
