// The delegate check: assign, combine and remove from scripts, one handle and one delegate per
// script function, the failure texts, and the release of handles no delegate holds any more.
#include <gtest/gtest.h>

#include "delegate_fixture.hpp"

namespace tarvix::bridge {
namespace {

using testing::Action;

// Drives the delegate check from scripts and looks at its bookkeeping from the native side.
// Snippets call setAction or setIntAction, which run checkDelegate on the argument and apply the
// resulting operation to a static member; fire invokes that member. Behind this, "__LuaDelegate"
// maps a function to a registry reference, a handle owns that reference, and the delegate keeps
// the handle alive. When a handle dies its release is only queued, and checkRef() carries it out,
// so the later tests depend on when that call is made.
class DelegateCheckTest : public testing::DelegateFixture {
protected:
    void SetUp() override {
        // Has to come first: it provides `state` and registers the functions the snippets call.
        DelegateFixture::SetUp();
        // f adds 1 and g adds 10, so `n` shows which functions ran and how often: 11 means each
        // ran once. `last` shows which ran last.
        state->doString(R"(
            n, last = 0, ''
            function f() n = n + 1; last = 'f' end
            function g() n = n + 10; last = 'g' end
        )");
    }

    // Snippets start from a cleared member and counter.
    static constexpr const char* kFresh = "setAction(nil) n, last = 0, ''";
    // Prelude and snippet run as one chunk. The reset covers `action` only; a snippet that sets
    // `intAction` must clear it itself if later steps need it empty.
    std::string runFresh(const std::string& snippet) {
        return runChecked(std::string(kFresh) + " " + snippet);
    }
};

TEST_F(DelegateCheckTest, AssignCombineAndRemove) {
    // Removing from an empty member, or removing a function that is not in it, changes nothing.
    // The last row shows that an unknown operator string acts as a removal: f is set, then taken
    // out, and n stays 0.
    expectResults(
        kFresh,
        {
            {"setAction(f) fire() return n", "1"},
            {"setAction(f) setAction(g) fire() return last .. n", "g10"},
            {"setAction(f) setAction(nil) fire() return n", "0"},
            {"setAction({'+=', f}) setAction({'+=', g}) fire() return n", "11"},
            {"setAction({'+=', f}) setAction({'+=', f}) setAction({'-=', f}) fire() return n", "1"},
            {"setAction({'+=', f}) setAction({'+=', g}) setAction({'-=', f}) fire() return last .. n", "g10"},
            {"setAction({'-=', f}) fire() return n", "0"},
            {"setAction(f) setAction({'-=', g}) fire() return n", "1"},
            {"setAction(f) setAction({'anything', f}) fire() return n", "0"},
        });
}

TEST_F(DelegateCheckTest, CombiningTwiceAndRemovingOnceLeavesOneEntry) {
    // Two entries minus one leaves one: a removal takes out a single match, not every entry for
    // the function.
    runFresh("setAction({'+=', f}) setAction({'+=', f}) setAction({'-=', f})");
    ASSERT_TRUE(action);
    EXPECT_EQ(action->Count(), 1);
    runFresh("setAction({'+=', f}) setAction({'-=', f})");
    EXPECT_FALSE(action) << "removing the only entry leaves the member empty";
}

TEST_F(DelegateCheckTest, FailureTexts) {
    setGlobal("probe", [this] { TarvixObject::pushObject(L, core::MakeRef<testing::Probe>().get()); });
    // The two cast failures with f and g depend on the first call in each snippet: the Action it
    // stores is still alive, so the function's handle can't serve IntAction.
    expectFailures(kFresh, {
                               {"setAction(5)", "expect valid Delegate"},
                               {"setAction('f')", "expect valid Delegate"},
                               {"setAction(true)", "expect valid Delegate"},
                               {"setAction({'+=', 5})", "expect function, got number"},
                               {"setAction({'-='})", "expect function, got nil"},
                               {"setAction(f) setIntAction(f)", "Unable to cast object of type"},
                               {"setAction({'+=', g}) setIntAction(g)", "Unable to cast object of type"},
                               {"setAction(probe)", "Unable to cast object of type 'Test.Probe'"},
                           });
}

TEST_F(DelegateCheckTest, AFailedCheckLeavesTheMemberAsItWas) {
    // pcall lets the snippet continue after each failure. Both failures are thrown inside
    // checkDelegate, before the member is assigned, so fire() still runs f once.
    runFresh("setAction(f) pcall(setAction, 5) pcall(setIntAction, f) fire()");
    EXPECT_EQ(run("return n"), "1");
    EXPECT_FALSE(intAction);
}

TEST_F(DelegateCheckTest, OneFunctionGivesOneHandleAndOneDelegate) {
    lua_getglobal(L, "f");
    core::Ref<Action> first;
    core::Ref<Action> second;
    EXPECT_EQ(DelegateBridge::checkDelegate(L, 1, first), DelegateOp::Assign);
    EXPECT_EQ(DelegateBridge::checkDelegate(L, 1, second), DelegateOp::Assign);
    EXPECT_EQ(lua_gettop(L), 1);
    lua_pop(L, 1);
    ASSERT_TRUE(first);
    // Holds because `first` is still alive when the second check runs; the handle refers to its
    // delegate only weakly.
    EXPECT_EQ(first.get(), second.get());

    core::Ref<LuaDelegate> handle = handleOf("f");
    EXPECT_EQ(handleOf("f").get(), handle.get());
    EXPECT_EQ(functionEntry("f"), handle->Ref());
    // The handle's link to the delegate is weak while the delegate holds the handle strongly, so
    // the two do not keep each other alive.
    EXPECT_EQ(handle->d.Lock().get(), first.get());
    EXPECT_NE(handleOf("g").get(), handle.get());
}

TEST_F(DelegateCheckTest, ADelegateUserdataIsAssignedAsItIs) {
    int calls = 0;
    core::Ref<Action> native = Action::FromFunction([&calls] { ++calls; });
    setGlobal("native", [&] { TarvixObject::pushObject(L, native.get()); });
    runFresh("setAction(native) fire()");
    // A delegate that is already native is stored by identity, with no script handle or wrapper in
    // between.
    EXPECT_EQ(action.get(), native.get());
    EXPECT_EQ(calls, 1);
}

TEST_F(DelegateCheckTest, AHandleGoesWithTheLastDelegateMadeFromIt) {
    runFresh("setAction(f)");
    // Only a weak reference is kept, so from here on the delegate in `action` is the handle's sole
    // owner.
    core::WeakRef<LuaDelegate> handle = handleOf("f").get();
    const int reference = functionEntry("f");
    ASSERT_NE(reference, 0);

    // An empty snippet still runs the prelude, which clears the member and drops the last
    // delegate.
    runFresh("");
    EXPECT_TRUE(handle.Expired()) << "the delegate alone kept the handle";
    // The handle is gone by now, but its table entry and registry reference go only with this
    // call.
    state->checkRef();
    EXPECT_EQ(functionEntry("f"), 0);
    lua_rawgeti(L, LUA_REGISTRYINDEX, reference);
    // Tests for "not a function" instead of nil, because a freed registry slot may hold a number
    // from the free list of luaL_unref.
    EXPECT_FALSE(lua_isfunction(L, -1)) << "the registry reference was released";
    lua_pop(L, 1);

    EXPECT_EQ(runFresh("setIntAction(f) setIntAction(nil)"), "nil") << "a new handle may serve another type";
    // Carries out the release of the IntAction handle before f is bound to Action again.
    state->checkRef();
    EXPECT_EQ(runFresh("setAction(f) fire() return n"), "1");
    EXPECT_NE(functionEntry("f"), 0);
}

TEST_F(DelegateCheckTest, TheReleaseOfAnOlderHandleKeepsTheEntryOfANewerOne) {
    int older = handleOf("f")->Ref();  // the handle dies at once; its release waits for the tick
    core::Ref<LuaDelegate> newer = handleOf("f");
    // The numbers differ because the older reference has not been released yet, so its registry
    // slot can't be reused.
    ASSERT_NE(newer->Ref(), older);
    EXPECT_EQ(functionEntry("f"), newer->Ref());

    // The release must compare its number with the entry before erasing it. Erasing by function
    // alone would drop the newer handle's entry, and the next lookup would create a second handle
    // for f.
    DelegateBridge::removeDelgate(L, older);
    EXPECT_EQ(functionEntry("f"), newer->Ref());
    EXPECT_EQ(handleOf("f").get(), newer.get());

    DelegateBridge::removeDelgate(L, newer->Ref());
    EXPECT_EQ(functionEntry("f"), 0);
    EXPECT_EQ(lua_gettop(L), 0);
}

// Covers the same rule by way of the queue. `newer` is held throughout, so of the two handles only
// the older one has a release waiting.
TEST_F(DelegateCheckTest, AQueuedLateReleaseKeepsTheEntryOfANewerHandle) {
    int older = handleOf("f")->Ref();
    core::Ref<LuaDelegate> newer = handleOf("f");
    ASSERT_NE(newer->Ref(), older);
    state->checkRef();  // runs the older handle's queued release
    EXPECT_EQ(functionEntry("f"), newer->Ref());
    EXPECT_EQ(handleOf("f").get(), newer.get());
}

TEST_F(DelegateCheckTest, ExtractFunctionLeavesTheFunctionOnTop) {
    state->doString("combine, remove = {'+=', f}, {'-=', g}");
    // One input with the expected operation and the function that extractFunction must push above
    // it.
    struct Case {
        const char* global;
        DelegateOp op;
        const char* onTop;  // global function left on top, or null for nothing
    };
    const Case cases[] = {
        {"f", DelegateOp::Assign, "f"},
        {"combine", DelegateOp::Combine, "f"},
        {"remove", DelegateOp::Remove, "g"},
        {"nothing", DelegateOp::Assign, nullptr},
    };
    for (const Case& c : cases) {
        lua_getglobal(L, c.global);
        EXPECT_EQ(DelegateBridge::extractFunction(L, 1), c.op) << c.global;
        if (c.onTop) {
            // The argument stays at index 1 and the function is pushed above it, even when the
            // argument is the function itself. For nil nothing is pushed, so the height stays 1.
            ASSERT_EQ(lua_gettop(L), 2) << c.global;
            lua_getglobal(L, c.onTop);
            EXPECT_TRUE(lua_rawequal(L, -1, -2)) << c.global;
        } else {
            EXPECT_EQ(lua_gettop(L), 1) << c.global;
        }
        // Each round passes index 1 to extractFunction, so the stack must be empty before the next
        // global is pushed.
        lua_settop(L, 0);
    }
}

}  // namespace
}  // namespace tarvix::bridge
