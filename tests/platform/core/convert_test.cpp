// Convert: rounding, ranges, parsing and kinds that do not convert.
#include "platform/core/Convert.hpp"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>

#include "platform/core/Vector3.hpp"

namespace tarvix::core::converttest {

// Pins down how a Var changes type, both through Convert::To with a type fixed in C++ and through
// ChangeType with one chosen at run time. Floating values are rounded before the range check, so
// the rounded result decides whether a value fits. Failures fall into three kinds: Overflow for a
// value out of range, Format for text that does not parse, and InvalidCast for a pair of kinds
// with no conversion. Enumerations convert by number or by name, and values that already fit the
// target pass through unchanged.
enum class Level { Low = 1, High = 9 };
TARVIX_DECLARE_TYPE(Level);
TARVIX_DEFINE_ENUM(Level, "Tests.Level", {"Low", 1}, {"High", 9})

namespace {

TEST(Convert, FloatToIntegerRoundsHalfToEven) {
    // A tie goes to the even neighbour: 2.5 gives 2 but 3.5 gives 4. The last case is above the
    // int32_t maximum until rounding brings it back to 2147483647.
    const std::pair<double, int32_t> cases[] = {{2.5, 2},   {3.5, 4},  {-2.5, -2},
                                                {-3.5, -4}, {0.5, 0},  {1.49, 1},
                                                {1.51, 2},  {-0.4, 0}, {2147483647.4, 2147483647}};
    for (auto [input, expected] : cases) EXPECT_EQ(Convert::To<int32_t>(Var(input)), expected) << input;
    // The tie goes down to 254 and fits, whereas 255.5 in the next test goes up to 256 and does
    // not.
    EXPECT_EQ(Convert::To<uint8_t>(Var(254.5f)), 254);
    // This is exactly -2^63, which a double can represent, so the lowest int64_t is reached
    // without loss.
    EXPECT_EQ(Convert::To<int64_t>(Var(-9223372036854775808.0)), std::numeric_limits<int64_t>::min());
}

TEST(Convert, FailuresHaveTheirKinds) {
    struct Case {
        Var value;
        const Type& target;
        ExceptionKind kind;
    };
    const double nan = std::numeric_limits<double>::quiet_NaN();
    const double inf = std::numeric_limits<double>::infinity();
    // Some rows sit just past an edge: -0.6 rounds to -1, which no unsigned type holds, and
    // 9223372036854775808.0 is 2^63, one above the int64_t maximum. The text "2.5" is refused for
    // an integer although the number 2.5 would be rounded. An integer may become a char16_t if it
    // fits, but a double may not.
    const Case cases[] = {
        {Var(2147483648.0), TypeOf<int32_t>(), ExceptionKind::Overflow},
        {Var(-0.6), TypeOf<uint32_t>(), ExceptionKind::Overflow},
        {Var(255.5), TypeOf<uint8_t>(), ExceptionKind::Overflow},  // rounds to 256
        {Var(9223372036854775808.0), TypeOf<int64_t>(), ExceptionKind::Overflow},
        {Var(18446744073709551616.0), TypeOf<uint64_t>(), ExceptionKind::Overflow},
        {Var(nan), TypeOf<int32_t>(), ExceptionKind::Overflow},
        {Var(inf), TypeOf<int64_t>(), ExceptionKind::Overflow},
        {Var(-1), TypeOf<uint16_t>(), ExceptionKind::Overflow},
        {Var(300), TypeOf<int8_t>(), ExceptionKind::Overflow},
        {Var(uint64_t{1} << 63), TypeOf<int64_t>(), ExceptionKind::Overflow},
        {Var(70000), TypeOf<char16_t>(), ExceptionKind::Overflow},
        {Var("x"), TypeOf<int32_t>(), ExceptionKind::Format},
        {Var("12abc"), TypeOf<int32_t>(), ExceptionKind::Format},
        {Var("2.5"), TypeOf<int32_t>(), ExceptionKind::Format},
        {Var(""), TypeOf<double>(), ExceptionKind::Format},
        {Var("99999999999"), TypeOf<int32_t>(), ExceptionKind::Overflow},
        {Var("yes"), TypeOf<bool>(), ExceptionKind::Format},
        {Var("ab"), TypeOf<char16_t>(), ExceptionKind::Format},
        {Var(u'a'), TypeOf<double>(), ExceptionKind::InvalidCast},
        {Var(1.0), TypeOf<char16_t>(), ExceptionKind::InvalidCast},
        {Var(1), TypeOf<Vector3>(), ExceptionKind::InvalidCast},
        {Var(), TypeOf<int32_t>(), ExceptionKind::InvalidCast},
        {Var(MakeRef<Object>()), TypeOf<int32_t>(), ExceptionKind::InvalidCast},
        {Var(MakeRef<Object>()), Type::StaticType(), ExceptionKind::InvalidCast},
    };
    for (const Case& c : cases) {
        try {
            Var result = Convert::ChangeType(c.value, c.target);
            // A conversion that wrongly succeeds is recorded without ending the loop, so the
            // remaining rows still run.
            ADD_FAILURE() << Convert::ToText(c.value) << " converted to " << c.target.Name();
        } catch (const Exception& failure) {
            EXPECT_EQ(failure.Kind(), c.kind)
                << Convert::ToText(c.value) << " -> " << c.target.Name() << ": " << failure.what();
        }
    }
}

TEST(Convert, TextParsesAndNumbersPrint) {
    EXPECT_EQ(Convert::To<int32_t>(Var("12")), 12);
    // Spaces around the number and a leading plus sign are accepted.
    EXPECT_EQ(Convert::To<int32_t>(Var(" -7 ")), -7);
    EXPECT_EQ(Convert::To<int32_t>(Var("+5")), 5);
    EXPECT_EQ(Convert::To<double>(Var("2.25")), 2.25);
    EXPECT_TRUE(std::isinf(Convert::To<double>(Var("-Infinity"))));
    EXPECT_EQ(Convert::To<bool>(Var("true")), true);
    // The two UTF-8 bytes form one UTF-16 unit, so this counts as a single character, while "ab"
    // above is two and fails.
    EXPECT_EQ(Convert::To<char16_t>(Var("\xC3\xA9")), u'\u00E9');
    EXPECT_EQ(Convert::To<std::string>(Var(12)), "12");
    EXPECT_EQ(Convert::To<std::string>(Var(0.1)), "0.1");
    // A float prints with the digits a float needs; widened to double first, it would show
    // 0.10000000149 and so on.
    EXPECT_EQ(Convert::To<std::string>(Var(0.1f)), "0.1");
    EXPECT_EQ(Convert::To<std::string>(Var(true)), "True");
    EXPECT_EQ(Convert::To<std::string>(Var(u'\u00E9')), "\xC3\xA9");
    EXPECT_EQ(Convert::To<std::string>(Var(std::numeric_limits<double>::quiet_NaN())), "NaN");
    EXPECT_EQ(Convert::To<std::string>(Var(Level::High)), "High");
}

TEST(Convert, WideIntegersAndFloats) {
    // 2^53 + 1 is 9007199254740993, the first whole number a double cannot hold. It becomes
    // 9007199254740992 on the way to double, and the cast two lines down has lost the 1 before
    // Convert sees it.
    const int64_t twoPow53Plus1 = (int64_t{1} << 53) + 1;
    EXPECT_EQ(Convert::To<double>(Var(twoPow53Plus1)), 9007199254740992.0);
    EXPECT_EQ(Convert::To<int64_t>(Var(static_cast<double>(twoPow53Plus1))), int64_t{1} << 53);
    // The text keeps its final 3, so it is parsed as an integer and does not pass through a
    // double.
    EXPECT_EQ(Convert::To<int64_t>(Var("9007199254740993")), twoPow53Plus1);
    EXPECT_EQ(Convert::To<uint64_t>(Var("18446744073709551615")), std::numeric_limits<uint64_t>::max());
    // A double too large for a float becomes infinity, whereas one too large for an integer type
    // throws.
    EXPECT_TRUE(std::isinf(Convert::To<float>(Var(1e300))));
    EXPECT_EQ(Convert::To<float>(Var(0.5)), 0.5f);
    EXPECT_EQ(Convert::To<int32_t>(Var(true)), 1);
    EXPECT_EQ(Convert::To<bool>(Var(0.0)), false);
    EXPECT_EQ(Convert::To<int32_t>(Var(u'A')), 65);
}

TEST(Convert, EnumerationsAndUnchangedValues) {
    EXPECT_EQ(Convert::To<Level>(Var(9)), Level::High);
    EXPECT_EQ(Convert::To<Level>(Var(4.0)), static_cast<Level>(4));  // unnamed numbers are kept
    EXPECT_EQ(Convert::To<Level>(Var("Low")), Level::Low);
    EXPECT_EQ(Convert::To<int32_t>(Var(Level::High)), 9);
    Ref<Object> object = MakeRef<Object>();
    // The pointer is compared, so the same object must come back and not a copy.
    EXPECT_EQ(Convert::ChangeType(Var(object), Object::StaticType()).AsObject(), object.get());
    EXPECT_EQ(Convert::ChangeType(Var(3), Object::StaticType()), Var(3));
    // Null passes for a reference type, though it is an InvalidCast for int32_t.
    EXPECT_TRUE(Convert::ChangeType(Var(), Type::StaticType()).IsNull());
    // A structure has no conversion from a number but survives the trip into a Var and back.
    EXPECT_EQ(Convert::FromVar<Vector3>(Convert::ToVar(Vector3(1, 2, 3))), Vector3(1, 2, 3));
    EXPECT_THROW(Convert::FromVar<Vector3>(Var(1)), Exception);
}

}  // namespace
}  // namespace tarvix::core::converttest
