// Calling methods through the reflection fallback: overload choice, forced first overloads, out values.
#include <gtest/gtest.h>

#include "reflection_fixture.hpp"

namespace tarvix::bridge::testing {
namespace {

using ReflectionMethodsTest = ReflectionFixture;

TEST_F(ReflectionMethodsTest, ColonCallsPassTheArgumentsAfterTheReceiver) {
    expectCases({
        {"return c:Add(2)", "5"},
        {"return c:Kind()", "counter"},
        {"return loud:Kind()", "loud counter"},
        {"return loud:Add(4)", "5"},
        {"return type(c.Add)", "userdata"},
        {"return rawequal(c.Add, c.Add)", "false"},
    });
}

TEST_F(ReflectionMethodsTest, OverloadsChooseByArgumentKind) {
    expectCases({
        {"return c:Describe('x')", "text x"},
        {"return c:Describe(4)", "number 4"},
    });
}

TEST_F(ReflectionMethodsTest, WithoutAFittingOverloadTheFirstIsForced) {
    expectCases({
        // A dot call passes no receiver, so no count fits; the missing number becomes 0.
        {"return c.Add(2)", "3"},
        {"return c:Describe(true)", "number 0"},
        {"c:Rename(nil) return c.Name == ''", "true"},
        {"return c:Add()", "3"},
    });
}

TEST_F(ReflectionMethodsTest, AMissingOrNullValueRecordIsItsDefault) {
    expectCases({
        {"return c:Area(Engine.Rect(1, 1, 2, 3))", "6"},
        {"return c:Area(nil)", "0"},
        {"return c:Area()", "0"},
    });
}

TEST_F(ReflectionMethodsTest, OutValuesFollowTheResult) {
    expectCases({
        {"return select('#', c:TryHalf(6, Tarvix.out))", "0"},
        {"local q, r = c:Split(7, Tarvix.out) return q .. ',' .. r", "3,1"},
    });
}

}  // namespace
}  // namespace tarvix::bridge::testing
