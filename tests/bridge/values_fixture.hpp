// A real script state for the marshalling tests: fixture value-table metatables, a probe class whose
// userdata release their ids when collected, and helpers to expose C++ functions to snippets.
#pragma once

#include <gtest/gtest.h>
#include <lua.hpp>

#include <string>

#include "bridge/marshal/Marshal.hpp"
#include "bridge/marshal/ObjectCache.hpp"
#include "bridge/marshal/TarvixObject.hpp"
#include "state_fixture.hpp"

namespace tarvix::bridge::testing {

// A plain framework class scripts can hold.
class Probe : public core::Object {
    TARVIX_OBJECT(Probe)
public:
    explicit Probe(int tag = 0) : tag(tag) {}
    int tag;
};

class DerivedProbe : public Probe {
    TARVIX_OBJECT(DerivedProbe)
};

// Script-callable: reads argument 1 as T and answers it pushed back as T.
template <class T>
int echo(lua_State* L) {
    return TarvixObject::guard(L, [L] {
        Marshal<T>::push(L, Marshal<T>::check(L, 1));
        return TarvixObject::ok(L, 1);
    });
}

class ValuesFixture : public StateFixture<> {
protected:
    void SetUp() override {
        StateFixture::SetUp();
        state->openBridgeLib();
        state->doString(R"(
            for _, name in ipairs({ 'Vector2', 'Vector3', 'Vector4', 'Quaternion', 'Color' }) do
                _G['Engine.' .. name .. '.Instance'] = { __typename = name }
            end
        )");
        lua_newtable(L);
        lua_pushcfunction(L, &TarvixObject::luaGC);
        lua_setfield(L, -2, "__gc");
        lua_pushvalue(L, -1);
        lua_setfield(L, LUA_REGISTRYINDEX, Probe::StaticType().UniqueName().c_str());
        lua_setfield(L, LUA_REGISTRYINDEX, DerivedProbe::StaticType().UniqueName().c_str());
    }

    ObjectCache& cache() { return *state->objectCache(); }

    // Global `name` := f behind the check closure.
    void expose(const char* name, LuaCSFunction f) {
        TarvixObject::pushValue(L, f);
        lua_setglobal(L, name);
    }

    // Global `name` := the value pushed by `push`.
    template <class Push>
    void setGlobal(const char* name, Push&& push) {
        push();
        lua_setglobal(L, name);
    }

    // tostring of the first result of a snippet (a chunk body with `return`), or "error: " and the
    // message of a script error.
    std::string run(const std::string& snippet) {
        core::Var result = state->doString("local ok, r = pcall(function() " + snippet +
                                           " end) if ok then return tostring(r) end return 'error: ' .. tostring(r)");
        return result.IsNull() ? "(no result)" : result.Text();
    }

    void collect() { lua_gc(L, LUA_GCCOLLECT, 0); }
};

}  // namespace tarvix::bridge::testing
