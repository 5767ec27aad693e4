// A real script state with a delegate member that snippets set through the delegate check, as a
// wrapper's delegate field does, and helpers to read what the script side holds.
#pragma once

#include <gmock/gmock.h>
#include <gtest/gtest.h>
#include <lua.hpp>

#include <cstdint>
#include <initializer_list>
#include <string>

#include "bridge/binding/DelegateBridge.hpp"
#include "script_case.hpp"
#include "values_fixture.hpp"

namespace tarvix::bridge::testing {

using Action = core::Delegate<void()>;
using IntAction = core::Delegate<void(int32_t)>;

class DelegateFixture : public ValuesFixture {
protected:
    void SetUp() override {
        ValuesFixture::SetUp();
        action = nullptr;
        intAction = nullptr;
        expose("setAction", &setMember<Action, &action>);
        expose("setIntAction", &setMember<IntAction, &intAction>);
        expose("fire", &fire);
    }

    void TearDown() override {
        action = nullptr;
        intAction = nullptr;
        ValuesFixture::TearDown();
    }

    // The text form of the snippet's first result, or "error: " and the message; the script stack
    // must be left as it was.
    std::string runChecked(const std::string& snippet) {
        const int top = lua_gettop(L);
        const std::string result = run(snippet);
        EXPECT_EQ(lua_gettop(L), top) << snippet;
        return result;
    }
    // Each snippet run after `prelude`.
    void expectResults(const std::string& prelude, std::initializer_list<ScriptCase> cases) {
        for (const ScriptCase& c : cases)
            EXPECT_EQ(runChecked(prelude + " " + c.snippet), c.expected) << c.snippet;
    }
    // Each snippet run after `prelude` must fail with a message containing the expected text.
    void expectFailures(const std::string& prelude, std::initializer_list<ScriptCase> cases) {
        for (const ScriptCase& c : cases)
            EXPECT_THAT(runChecked(prelude + " " + c.snippet), ::testing::HasSubstr(c.expected)) << c.snippet;
    }

    // Script-callable: argument 1 assigns, combines or removes the member by the delegate check.
    template <class D, core::Ref<D>* Member>
    static int setMember(lua_State* L) {
        return TarvixObject::guard(L, [L] {
            core::Ref<D> delegate;
            const DelegateOp op = DelegateBridge::checkDelegate(L, 1, delegate);
            *Member = DelegateBridge::apply(*Member, op, delegate);
            return TarvixObject::ok(L);
        });
    }

    // Script-callable: invokes `action` when it is set.
    static int fire(lua_State* L) {
        return TarvixObject::guard(L, [L] {
            if (action) action->Invoke();
            return TarvixObject::ok(L);
        });
    }

    // The "__LuaDelegate" entry of the global function `name`: its registry reference, 0 for none.
    int functionEntry(const char* name) {
        lua_getglobal(L, "__LuaDelegate");
        lua_getglobal(L, name);
        lua_rawget(L, -2);
        const int reference = static_cast<int>(lua_tointeger(L, -1));
        lua_pop(L, 2);
        return reference;
    }

    // The unique handle of the global function `name`.
    core::Ref<LuaDelegate> handleOf(const char* name) {
        lua_getglobal(L, name);
        core::Ref<LuaDelegate> handle;
        DelegateBridge::checkType(L, -1, handle);
        lua_pop(L, 1);
        return handle;
    }

    static inline core::Ref<Action> action;
    static inline core::Ref<IntAction> intAction;
};

}  // namespace tarvix::bridge::testing
