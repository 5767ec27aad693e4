// Marshalling of numbers, booleans and text: typed checks, typed pushes and the converted read.
#include <gtest/gtest.h>
#include <gmock/gmock.h>

#include <cmath>
#include <limits>

#include "values_fixture.hpp"

namespace tarvix::bridge {
namespace {

using ::testing::HasSubstr;

// Checks how numbers, booleans and text cross between scripts and C++. SetUp exposes one echo
// function per C++ type, so a snippet sends a value through the typed check and the typed push and
// sees what survives, while int_as takes the converting read instead. The two reads differ on
// purpose-built cases: the typed one truncates and wraps, the converting one rounds and reports
// values that do not fit. Other tests work directly on the stack and clear it when done.
class NumbersTest : public testing::ValuesFixture {
protected:
    void SetUp() override {
        ValuesFixture::SetUp();
        expose("i8", &testing::echo<int8_t>);
        expose("u8", &testing::echo<uint8_t>);
        expose("i16", &testing::echo<int16_t>);
        expose("u16", &testing::echo<uint16_t>);
        expose("ch", &testing::echo<char16_t>);
        expose("i32", &testing::echo<int32_t>);
        expose("u32", &testing::echo<uint32_t>);
        expose("i64", &testing::echo<int64_t>);
        expose("u64", &testing::echo<uint64_t>);
        expose("f32", &testing::echo<float>);
        expose("f64", &testing::echo<double>);
        expose("bool", &testing::echo<bool>);
        expose("text", &testing::echo<std::string>);
        expose("int_as", &convertedInt32);
    }

    // The converted read of argument 1 to a 32-bit integer, answered as a number.
    static int convertedInt32(lua_State* L) {
        return TarvixObject::guard(L, [L] {
            // Passing a target type asks for conversion, so text and booleans are accepted too;
            // nil stays null and is pushed back as nil.
            core::Var value = TarvixObject::checkVar(L, 1, core::TypeOf<int32_t>());
            TarvixObject::pushVar(L, value);
            return TarvixObject::ok(L, 1);
        });
    }
};

// Fractions are cut toward zero, then the low bits are kept: 263.9 becomes 263 and, as uint8_t,
// 263 - 256 = 7; 40000 as int16_t is 40000 - 65536 = -25536. NaN, infinity and -1e300 come out as
// 0 for int32_t.
TEST_F(NumbersTest, TypedChecksNarrowAndTruncate) {
    struct Case {
        const char* snippet;
        const char* expected;
    } cases[] = {
        {"return i32(2.5)", "2"},
        {"return i32(-2.5)", "-2"},
        {"return i32(2^32 + 5)", "5"},
        {"return i32(2^31)", "-2147483648"},
        {"return i32(0/0)", "0"},
        {"return i32(1/0)", "0"},
        {"return i32(-1e300)", "0"},
        {"return i8(200)", "-56"},
        {"return u8(-1)", "255"},
        {"return u8(256 + 7.9)", "7"},
        {"return i16(40000)", "-25536"},
        {"return u16(70000)", "4464"},
        {"return ch(65)", "65"},
        {"return u32(-1)", "4294967295"},
        {"return i64(-7.9)", "-7"},
        {"return u64(-1) == 2^64", "true"},
        {"return u64(2^63) == 2^63", "true"},
        {"return i64(2^53 + 2) == 2^53 + 2", "true"},
        {"return f32(0.1) == 0.1", "false"},
        {"return f32(0.5)", "0.5"},
        {"return f64(0.1) == 0.1", "true"},
        {"return bool(false)", "false"},
        {"return text(12)", "12"},
        {"return text('a\\0b')", "a"},
    };
    // Two results hinge on the push back: the largest uint64_t has no exact double and rounds up
    // to 2^64, and 0.1 loses digits as a float. Text ends at its first zero byte.
    for (const Case& c : cases) EXPECT_EQ(run(c.snippet), c.expected) << c.snippet;
}

// The typed check does not coerce: '7' is refused as a number and 1 as a boolean, although the
// converting read accepts text.
TEST_F(NumbersTest, RequiredKindsFailWithTheFacadeText) {
    struct Case {
        const char* snippet;
        const char* message;
    } cases[] = {
        {"return i32('7')", "arg 1 expect number, got string"},
        {"return u64(nil)", "arg 1 expect number, got nil"},
        {"return f32({})", "arg 1 expect number, got table"},
        {"return bool(nil)", "arg 1 expect boolean, got nil"},
        {"return bool(1)", "arg 1 expect boolean, got number"},
    };
    for (const Case& c : cases) EXPECT_THAT(run(c.snippet), HasSubstr(c.message)) << c.snippet;
}

TEST_F(NumbersTest, TextReadOfANonTextValueIsEmptyWithoutFailure) {
    lua_newtable(L);
    // Filled beforehand to show that a failed read empties the output instead of leaving the old
    // text.
    std::string out = "old";
    EXPECT_FALSE(TarvixObject::checkType(L, -1, out));
    EXPECT_EQ(out, "");
    lua_pushnumber(L, 2.5);
    EXPECT_TRUE(TarvixObject::checkType(L, -1, out));
    EXPECT_EQ(out, "2.5");
    // lua_tolstring turns a number on the stack into a string in place, which would confuse a
    // later lua_next if the number were a key; the type check shows the slot is untouched.
    EXPECT_EQ(lua_type(L, -1), LUA_TNUMBER) << "reading the text form leaves the number in place";
    lua_settop(L, 0);
}

// Halves go to the even neighbour, so 2.5 gives 2 and 3.5 gives 4, where the typed check would cut
// 3.5 to 3.
TEST_F(NumbersTest, ConvertedReadRoundsHalvesToEvenAndReportsFailures) {
    struct Case {
        const char* snippet;
        const char* expected;
    } cases[] = {
        {"return int_as(2.5)", "2"},
        {"return int_as(3.5)", "4"},
        {"return int_as(-2.5)", "-2"},
        {"return int_as('12')", "12"},
        {"return int_as(true)", "1"},
        {"return int_as(nil)", "nil"},
    };
    for (const Case& c : cases) EXPECT_EQ(run(c.snippet), c.expected) << c.snippet;
    // 2^40 exceeds 32 bits and is reported, not wrapped as the typed check would do.
    EXPECT_THAT(run("return int_as(2^40)"), HasSubstr("parameter 1 expected Int32, got Double, exception: "));
    EXPECT_THAT(run("return int_as(0/0)"), HasSubstr("parameter 1 expected Int32, got Double, exception: "));
    EXPECT_THAT(run("return int_as('x')"), HasSubstr("parameter 1 expected Int32, got String, exception: "));
}

TEST_F(NumbersTest, WideIntegersReachScriptsAsDoubles) {
    // 2^53 + 1 lies halfway between two doubles and rounds to the even one, 2^53, so scripts
    // cannot see the last bit.
    TarvixObject::pushValue(L, int64_t{(int64_t{1} << 53) + 1});
    EXPECT_EQ(lua_tonumber(L, -1), std::ldexp(1.0, 53));
    TarvixObject::pushValue(L, std::numeric_limits<uint64_t>::max());
    EXPECT_EQ(lua_tonumber(L, -1), std::ldexp(1.0, 64));
    TarvixObject::pushValue(L, uint32_t{4294967295u});
    EXPECT_EQ(lua_tonumber(L, -1), 4294967295.0);
    lua_settop(L, 0);
}

TEST_F(NumbersTest, UntypedReadBoxesEveryNumberAsDouble) {
    lua_pushnumber(L, 3);
    lua_pushboolean(L, 1);
    lua_pushliteral(L, "s");
    lua_pushnil(L);
    // A light userdata carries no framework object, so it reads as null without an error.
    lua_pushlightuserdata(L, this);
    EXPECT_EQ(TarvixObject::checkVar(L, 1).Kind(), core::VarKind::Double);
    EXPECT_EQ(TarvixObject::checkVar(L, 2).Kind(), core::VarKind::Boolean);
    EXPECT_EQ(TarvixObject::checkVar(L, 3).Text(), "s");
    EXPECT_TRUE(TarvixObject::checkVar(L, 4).IsNull());
    EXPECT_TRUE(TarvixObject::checkVar(L, 5).IsNull());
    lua_settop(L, 0);
}

TEST_F(NumbersTest, ResultConventionAnswersFlagAndText) {
    expose("fails", [](lua_State* L) {
        return TarvixObject::guard(L, []() -> int {
            throw core::Exception(core::ExceptionKind::InvalidOperation, "went wrong");
        });
    });
    expose("pair", [](lua_State* L) {
        lua_pushinteger(L, 1);
        lua_pushinteger(L, 2);
        return TarvixObject::ok(L, 2);
    });
    // An error raised by the VM inside guard must still reach the script with its text, like a C++
    // exception does.
    expose("raises", [](lua_State* L) {
        return TarvixObject::guard(L, [L]() -> int { return luaL_error(L, "raised by the VM"); });
    });
    // The check closure added by expose removes the leading success flag, so a and b are 1 and 2
    // and the sum is 3.
    EXPECT_EQ(run("local a, b = pair() return a + b"), "3");
    EXPECT_THAT(run("return raises()"), HasSubstr("raised by the VM"));
    EXPECT_THAT(run("return fails()"), HasSubstr("InvalidOperationException: went wrong"));
    // Pushed without the check closure, so the raw convention is visible: lua_pcall succeeds, and
    // the failure is carried as the two results false and text.
    lua_pushcfunction(L, [](lua_State* L) {
        return TarvixObject::guard(L, []() -> int { throw core::Exception(core::ExceptionKind::Format, "bad"); });
    });
    ASSERT_EQ(lua_pcall(L, 0, LUA_MULTRET, 0), 0);
    ASSERT_EQ(lua_gettop(L), 2) << "exactly false and the text";
    EXPECT_FALSE(lua_toboolean(L, 1));
    EXPECT_STREQ(lua_tostring(L, 2), "FormatException: bad");
    lua_settop(L, 0);
}

}  // namespace
}  // namespace tarvix::bridge
