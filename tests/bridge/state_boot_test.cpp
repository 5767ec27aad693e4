// Script state boot: installed globals, the check closure, member functions, lookup and proxy.
#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <string>

#include "bridge/state/TarvixSvrComponent.hpp"
#include "platform/engine/GameObject.hpp"
#include "state_fixture.hpp"

namespace tarvix::bridge {
namespace {

using BootTest = testing::StateFixture<>;

// Checks what a freshly booted script state offers, from both sides: Lua snippets exercise the
// installed globals, and direct Lua API calls inspect the stack, registry and thread handles. The
// two native functions at the top feed the check closure, which takes their first result as a
// success flag. A second fixture puts the state's member read and write functions into globals and
// drives them over a hand-made type table, so no bound engine class is involved.
int answersFalse(lua_State* L) {
    lua_pushboolean(L, 0);
    lua_pushstring(L, "bridge failure");
    return 2;
}

int answersTwoValues(lua_State* L) {
    lua_pushboolean(L, 1);
    lua_pushinteger(L, 7);
    lua_pushstring(L, "x");
    return 3;
}

TEST_F(BootTest, InstallsTheBridgeGlobals) {
    // Lua 5.1 comes with four searchers, so a count of 5 shows that one was added to them.
    const char* kinds = R"(
        return table.concat({type(print), type(printerror), type(warn), type(import), type(dofile),
                             type(loadfile), type(__main_state), type(package.loaders[2]),
                             tostring(#package.loaders)}, ",")
    )";
    EXPECT_EQ(state->doString(kinds).Text(),
              "function,function,function,function,function,function,userdata,function,5");
    lua_getglobal(L, "__main_state");
    // The global holds the address of the main Lua state itself, which is why it compares equal to
    // `L`.
    EXPECT_EQ(lua_touserdata(L, -1), static_cast<void*>(L));
    lua_pop(L, 1);
    EXPECT_EQ(lua_gettop(L), 0);
}

// The standard searchers stay but search nowhere: a module in the working directory is not read.
TEST_F(BootTest, RequireReadsNothingFromTheWorkingDirectory) {
    namespace fs = std::filesystem;
    // The process id keeps test processes running side by side out of each other's folder.
    const fs::path folder = fs::temp_directory_path() / ("tarvix_cwd_" + std::to_string(::getpid()));
    fs::create_directories(folder);
    std::ofstream(folder / "cwdmod.lua") << "return 'read from the working directory'";
    std::ofstream(folder / "cwdmod.so") << "not a library";
    const fs::path before = fs::current_path();
    fs::current_path(folder);
    // `pcall` keeps the failing `require` from ending the chunk, so the outcome and both search
    // paths come back in one string.
    const std::string answer =
        state
            ->doString(
                "local ok, e = pcall(require, 'cwdmod') return tostring(ok) .. '|' .. package.path .. '|' .. "
                "package.cpath")
            .Text();
    // The working directory belongs to the whole process. It is put back before the folder is
    // removed and before the check, so later tests do not start in a deleted directory.
    fs::current_path(before);
    fs::remove_all(folder);
    EXPECT_EQ(answer, "false||");
}

TEST_F(BootTest, CheckClosureRaisesTheFailureTextAndDropsTheFlag) {
    state->pushCSFunction(L, &answersFalse);
    lua_setglobal(L, "failing");
    state->pushCSFunction(L, &answersTwoValues);
    lua_setglobal(L, "twoValues");
    // A false flag turns the second result into the error text. Only the end is compared, which
    // leaves room for a position in front of the message.
    EXPECT_TRUE(scriptError("failing()").ends_with("bridge failure"));
    // A true flag is dropped and the rest passed on: 7 and "x" arrive, `select` counts 2, and the
    // joined text is "7x2".
    EXPECT_EQ(state->doString("local a, b = twoValues() return a .. b .. select('#', twoValues())").Text(),
              "7x2");
}

TEST_F(BootTest, ScriptThreadHandleResolvesToItsState) {
    lua_State* thread = lua_newthread(L);
    EXPECT_EQ(TarvixState::get(thread), state.get());
    EXPECT_EQ(TarvixState::get(L), state.get());
    // The stack slot is what keeps the new thread from being collected, so it is popped only after
    // the lookups.
    lua_pop(L, 1);
}

TEST_F(BootTest, ForeignHandlesBelongToNoState) {
    lua_State* bare = luaL_newstate();
    EXPECT_EQ(TarvixState::get(bare), nullptr);
    // Setting the global by hand imitates a booted state. The lookup must still give null, so the
    // global's presence alone does not make a handle known.
    lua_pushlightuserdata(bare, bare);
    lua_setglobal(bare, "__main_state");
    EXPECT_EQ(TarvixState::get(bare), nullptr);
    lua_close(bare);
}

TEST_F(BootTest, ProxyObjectCarriesTheComponent) {
    engine::GameObject* proxy = engine::GameObject::Find("LuaSvrProxy");
    ASSERT_NE(proxy, nullptr);
    auto* component = proxy->GetComponent<TarvixSvrComponent>();
    ASSERT_NE(component, nullptr);
    EXPECT_EQ(component->state, state.get());
    EXPECT_FALSE(component->onUpdate);
}

TEST_F(BootTest, FailedResumeIsLoggedWithTheThreadsTraceback) {
    // The script sees the usual false from `coroutine.resume`, and the same failure also reaches
    // the error log once. Without that entry, a script that ignores the result would hide the
    // error.
    EXPECT_EQ(state
                  ->doString("local ok = coroutine.resume(coroutine.create(function() error('inside') end)) "
                             "return tostring(ok)")
                  .Text(),
              "false");
    std::vector<std::string> errors = logged(Logger::Level::Error);
    ASSERT_EQ(errors.size(), 1u);
    EXPECT_NE(errors[0].find("inside"), std::string::npos);
    EXPECT_NE(errors[0].find("stack traceback"), std::string::npos);
}

using PanicDeathTest = BootTest;

// The panic function runs for an error that no protected call and no native handler catches. It
// reports the error and ends the process: throwing from it would unwind through the VM's frames,
// whose unwinder may call it again.
TEST_F(PanicDeathTest, AnUnprotectedErrorIsReportedAndEndsTheProcess) {
    // In this style the death test runs its child as a fresh start of the test program instead of
    // continuing a plain fork, which is more reliable when other threads exist.
    GTEST_FLAG_SET(death_test_style, "threadsafe");
    EXPECT_DEATH(
        {
            lua_pushliteral(L, "lost error");
            lua_CFunction panic = lua_atpanic(L, nullptr);
            lua_atpanic(L, panic);
            panic(L);
        },
        "unprotected error in call to Lua API \\(lost error\\)");
}

// Member functions of type tables, driven over a table whose metatable chain holds the entries.
class MemberFunctionTest : public BootTest {
protected:
    void SetUp() override {
        BootTest::SetUp();
        // The two functions live in the registry under references. Copying them into globals lets
        // snippets call them directly with a table and a member name.
        lua_rawgeti(L, LUA_REGISTRYINDEX, state->indexFuncRef());
        lua_setglobal(L, "memberRead");
        lua_rawgeti(L, LUA_REGISTRYINDEX, state->newIndexFuncRef());
        lua_setglobal(L, "memberWrite");
        // A function entry is a method; a table entry is a property with its getter in slot 1 and
        // its setter in slot 2. `level` sits in the base table, so reaching it needs the
        // `__parent` link. The setters write to the global `stored`, where the tests can see them.
        state->doString(R"(
            stored = nil
            local base = { inherited = function() return "from base" end,
                           level = { function(self) return 3 end, function(self, v) stored = v end } }
            local meta = { __parent = base, __typename = "Thing",
                           method = function() return "method" end,
                           writeOnly = { nil, function(self, v) stored = v end },
                           readOnly = { function(self) return "ro" end } }
            thing = setmetatable({}, meta)
        )");
    }
};

TEST_F(MemberFunctionTest, ReadsWalkTheChain) {
    struct Case {
        const char* snippet;
        const char* expected;
    } cases[] = {
        {"return memberRead(thing, 'method')()", "method"},
        {"return memberRead(thing, 'inherited')()", "from base"},
        {"return memberRead(thing, 'level')", "3"},
        {"return memberRead(thing, 'readOnly')", "ro"},
        {"return (memberRead(thing, 'missing'))", "nil"},
        {"return (memberRead(thing, '__typename'))", "nil"},
    };
    for (const Case& c : cases) {
        // `tostring` turns a nil member into the text "nil", so a null result can only mean that
        // the snippet itself failed, and the last log entry then tells why.
        core::Var text =
            state->doString(std::string("return tostring((function() ") + c.snippet + " end)())");
        ASSERT_FALSE(text.IsNull()) << c.snippet << ": " << (logs.empty() ? "" : logs.back().text);
        EXPECT_EQ(text.Text(), c.expected) << c.snippet;
    }
}

TEST_F(MemberFunctionTest, WritesCallSettersAndRefuseTheRest) {
    state->doString("memberWrite(thing, 'level', 9)");
    EXPECT_EQ(state->doString("return stored").Get<double>(), 9);
    state->doString("memberWrite(thing, 'writeOnly', 4)");
    EXPECT_EQ(state->doString("return stored").Get<double>(), 4);
    // `readOnly` has no setter and `writeOnly` no getter, and each message names the property.
    // Writing over a method is refused as well, with its wording left open.
    EXPECT_NE(scriptError("memberWrite(thing, 'readOnly', 1)").find("property readOnly is read only"),
              std::string::npos);
    EXPECT_NE(scriptError("return memberRead(thing, 'writeOnly')").find("property writeOnly is write only"),
              std::string::npos);
    EXPECT_NE(scriptError("memberWrite(thing, 'method', 1)"), "");
}

TEST_F(MemberFunctionTest, MissingMemberPrintsANoticeAndStoresNothing) {
    state->doString("memberWrite(thing, 'nowhere', 1)");
    // `rawget` skips metatables, so it proves that the failed write left no plain field on the
    // object. The write raises nothing; a single debug entry ending in the member's name is the
    // only sign.
    EXPECT_EQ(state->doString("return tostring(rawget(thing, 'nowhere'))").Text(), "nil");
    std::vector<std::string> notices = logged(Logger::Level::Debug);
    ASSERT_EQ(notices.size(), 1u);
    EXPECT_TRUE(notices[0].ends_with("nowhere"));
}

}  // namespace
}  // namespace tarvix::bridge
