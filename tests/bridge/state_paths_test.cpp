// Script state path access: dotted reads and writes, raw access, indices, keys and handles.
#include <gtest/gtest.h>

#include "bridge/handles/LuaFunction.hpp"
#include "bridge/handles/LuaTable.hpp"
#include "platform/core/Boxed.hpp"
#include "platform/core/Exception.hpp"
#include "state_fixture.hpp"

namespace tarvix::bridge {
namespace {

// Script values are read and written from C++ by dotted path, by integer or object key under a
// table reference, and as typed handles. SetUp lays out nested tables, one table that answers
// missing keys through __index and one whose __index raises, and the tests pick paths that end in
// each of them. The two flags on the path calls choose whether the path is a single key and
// whether metamethods are bypassed. Failures must arrive as core::Exception, and the stack must be
// back at height 0 after them as after a success.
class PathTest : public testing::StateFixture<> {
protected:
    void SetUp() override {
        // The base SetUp creates the state that the script below runs in, so it has to come first.
        StateFixture::SetUp();
        state->doString(R"(
            a = { b = { c = 5, text = 'deep' }, n = 7, ['x.y'] = 'whole' }
            proxied = setmetatable({}, { __index = function(t, k) return 'via ' .. k end })
            failing = setmetatable({}, { __index = function() error('index refused') end })
        )");
    }
};

TEST_F(PathTest, ReadsWalkDottedPaths) {
    struct Case {
        const char* path;
        bool wholekey;
        bool rawget;
        const char* expected;  // tostring of the value, "null" for null
    } cases[] = {
        {"a.b.c", false, false, "5"},         {"a.b.text", false, false, "deep"},
        {"a.n", false, false, "7"},           {"a.missing.c", false, false, "null"},
        {"nothing", false, false, "null"},    {"proxied.key", false, false, "via key"},
        {"proxied.key", false, true, "null"}, {"x.y", true, false, "null"},
    };
    // A missing step yields null instead of failing, and a raw read does not see what __index
    // would supply. "x.y" as a whole key is looked up among the globals, where it is absent; the
    // entry of that name lives inside "a".
    for (const Case& c : cases) {
        core::Var value = state->getValue(c.path, c.wholekey, c.rawget);
        // The non-string values expected here are whole numbers, so 5.0 is cut to an int to print
        // as "5".
        std::string text = value.IsNull() ? "null"
                           : value.Kind() == core::VarKind::String
                               ? value.Text()
                               : std::to_string(static_cast<int>(value.Get<double>()));
        EXPECT_EQ(text, c.expected) << c.path;
        EXPECT_EQ(lua_gettop(L), 0) << c.path;
    }
    core::Ref<LuaTable> a = state->getTable("a");
    ASSERT_TRUE(a);
    EXPECT_EQ(state->getValue(a->Ref(), "x.y", true).Text(), "whole");
}

TEST_F(PathTest, StepThroughAValueThatCannotBeIndexedFailsInOrder) {
    // The first two paths step into the numbers 7 and 5, which cannot be indexed; the third
    // reaches a handler that raises.
    for (const char* path : {"a.n.deeper", "a.b.c.x", "failing.key"}) {
        EXPECT_THROW(state->getValue(path), core::Exception) << path;
        EXPECT_EQ(lua_gettop(L), 0) << path;
    }
    EXPECT_THROW(state->setValue("a.n.deeper", core::Var(1.0)), core::Exception);
    // A missing table on the way is an error for a write, though a read of the same path gives
    // null.
    EXPECT_THROW(state->setValue("a.missing.c", core::Var(1.0)), core::Exception);
    EXPECT_THROW(state->getValue("a.n.deeper", false, true), core::Exception);
    EXPECT_EQ(lua_gettop(L), 0);
}

TEST_F(PathTest, WritesStoreAtTheLastElement) {
    state->setValue("a.b.c", core::Var(9.0));
    state->setValue("a.fresh", core::Var("new"));
    state->setValue("top", core::Var(true));
    // With the whole-key flag this stores one global named "x.y" instead of stepping into a table
    // "x".
    state->setValue("x.y", core::Var(3.0), true);
    EXPECT_EQ(state->doString("return a.b.c .. a.fresh .. tostring(top) .. _G['x.y']").Text(), "9newtrue3");
    state->doString("guarded = setmetatable({}, { __newindex = function() error('no stores') end })");
    EXPECT_THROW(state->setValue("guarded.k", core::Var(1.0)), core::Exception);
    // The raw flag stores past the __newindex handler that refused the same write just above.
    state->setValue("guarded.k", core::Var(1.0), false, true);
    EXPECT_EQ(state->doString("return rawget(guarded, 'k')").Get<double>(), 1);
    EXPECT_EQ(lua_gettop(L), 0);
}

TEST_F(PathTest, IntegerAndObjectKeys) {
    state->doString(
        "list = setmetatable({ 'one', 'two' }, { __index = function(t, k) return 'meta' .. k end })");
    core::Ref<LuaTable> list = state->getTable("list");
    // The int64_t spelling picks the integer-key overload; a bare 0 could also convert to a null
    // object pointer.
    EXPECT_EQ(state->getValue(list->Ref(), int64_t{2}).Text(), "two");
    EXPECT_EQ(state->getValue(list->Ref(), int64_t{5}).Text(), "meta5");
    EXPECT_TRUE(state->getValue(list->Ref(), int64_t{5}, true).IsNull());
    // Index 0 goes through __index even with the raw flag, unlike index 5 above.
    EXPECT_EQ(state->getValue(list->Ref(), int64_t{0}, true).Text(), "meta0");
    state->setValue(list->Ref(), int64_t{3}, core::Var("three"), true);
    EXPECT_EQ(state->doString("return list[3]").Text(), "three");

    core::Ref<core::Object> key = core::MakeRef<core::Object>();
    // The object is pushed once to store and again to read, so both pushes must give the script an
    // equal key.
    state->setValue(list->Ref(), key.get(), core::Var("by object"));
    EXPECT_EQ(state->getValue(list->Ref(), key.get()).Text(), "by object");
    EXPECT_EQ(lua_gettop(L), 0);
}

TEST_F(PathTest, HandlesByPath) {
    state->doString("fn = function() return 1 end");
    EXPECT_TRUE(state->getFunction("fn"));
    // An absent name gives an empty handle, while a value of the wrong type throws.
    EXPECT_FALSE(state->getFunction("nofn"));
    EXPECT_TRUE(state->getTable("a.b"));
    EXPECT_THROW(state->getFunction("a.b"), core::Exception);
    EXPECT_THROW(state->getTable("a.n"), core::Exception);
}

}  // namespace
}  // namespace tarvix::bridge
