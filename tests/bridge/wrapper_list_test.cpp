// The wrapper pattern on ListInt: constructors chosen by count then type, the 0-based indexer,
// overloads chosen by count and by the delegate rule, and sorting with script comparisons.
#include <gtest/gtest.h>

#include "platform/core/Comparer.hpp"
#include "platform/core/List.hpp"
#include "platform/engine/GameObject.hpp"
#include "types_fixture.hpp"

namespace tarvix::bridge::testing {
namespace {

using IntList = core::List<int32_t>;

// Each test starts with a new list of 5, 3, 9, 1, shared between C++ and the script global, so
// what a script does to it can be checked through items().
class WrapperListTest : public TypesFixture {
protected:
    void SetUp() override {
        TypesFixture::SetUp();
        list = core::MakeRef<IntList>(std::initializer_list<int32_t>{5, 3, 9, 1});
        setGlobal("list", list.get());
        // Returning b - a reverses the order: for 9 and 5 it gives -4, which places 9 first.
        setGlobal("descending", core::Comparer<int32_t>::Create([](const int32_t& a, const int32_t& b) {
                                    return b - a;
                                }).get());
    }

    // Returns a copy, so a snapshot taken before a script runs is not changed by it.
    std::vector<int32_t> items() const { return list->Items(); }

    core::Ref<IntList> list;
};

// A number is a capacity, so ListInt(10) is still empty. ListInt(list) copies the elements: adding
// 2 to the source afterwards leaves the copy at four, with 9 at index 2. A capacity of -1 does
// select a constructor and fails inside it, whereas 'x' selects none.
TEST_F(WrapperListTest, Constructors) {
    expectCases({
        {"return ListInt().Count", "0"},
        {"return ListInt(10).Count", "0"},
        {"local copy = ListInt(list) list:Add(2) return copy.Count .. ' ' .. copy:getItem(2)", "4 9"},
        {"return ListInt(-1)", "error: capacity is negative"},
        {"return ListInt('x')", "error: New object failed."},
        {"return ListInt(1, 2)", "error: New object failed."},
    });
}

// Valid indexes run from 0 to Count - 1, so with four elements 4 is the first one refused, and an
// empty list refuses 0.
TEST_F(WrapperListTest, TheIndexerIsZeroBased) {
    expectCases({
        {"return list:getItem(0)", "5"},
        {"list:setItem(3, 7) return list:getItem(3)", "7"},
        {"return list:getItem(4)", "error: ArgumentOutOfRangeException"},
        {"return ListInt():getItem(0)", "error: ArgumentOutOfRangeException"},
        {"local l = ListInt() l:Add(5) return l:getItem(0)", "5"},
    });
}

TEST_F(WrapperListTest, OverloadsByCount) {
    // Binary search needs sorted input, here 1, 3, 5, 9. A missing value gives the complement of
    // its insertion point: 4 belongs at index 2, so the answer is -3. The four-argument form
    // searches only the given range, here 1 and 3, and a nil comparer means the default order.
    list->Sort();
    expectCases({
        {"return list:BinarySearch(5)", "2"},
        {"return list:BinarySearch(4)", "-3"},
        {"return list:BinarySearch(9, nil)", "3"},
        {"return list:BinarySearch(0, 2, 3, nil)", "1"},
        {"return list:BinarySearch()", "error: No matched override function BinarySearch to call"},
    });
}

// The calls build on each other, and each expected order differs from the one before it, so a call
// that did nothing would be noticed. With one argument, the type separates a comparer object from
// a script function.
TEST_F(WrapperListTest, SortChoosesItsFormByCountThenType) {
    EXPECT_EQ(run("list:Sort()"), "nil");
    EXPECT_EQ(items(), (std::vector<int32_t>{1, 3, 5, 9}));
    EXPECT_EQ(run("list:Sort(descending)"), "nil");
    EXPECT_EQ(items(), (std::vector<int32_t>{9, 5, 3, 1}));
    EXPECT_EQ(run("list:Sort(function(a, b) return a - b end)"), "nil");
    EXPECT_EQ(items(), (std::vector<int32_t>{1, 3, 5, 9}));
    // Index 1 and count 3 cover 3, 5, 9, which are reversed while the leading 1 stays in place.
    EXPECT_EQ(run("list:Sort(1, 3, descending)"), "nil");
    EXPECT_EQ(items(), (std::vector<int32_t>{1, 9, 5, 3}));
    // Starting at 2 and taking 5 would need seven elements, but the list has four.
    expectCases({
        {"list:Sort('x')", "error: No matched override function Sort to call"},
        {"list:Sort(1, 2)", "error: No matched override function Sort to call"},
        {"list:Sort(2, 5, descending)", "error: index and count do not denote a range"},
    });
}

// Two failures are covered: a comparison that raises an error and one that returns a non-number.
// Both must leave the elements in their original order, so the same snapshot serves for both.
TEST_F(WrapperListTest, AFailingComparisonLeavesTheListAndReportsTheFailure) {
    const std::vector<int32_t> before = items();
    // The sort itself reports only that no number came back; the script's own text is looked for
    // in the error log below.
    expectCases({{"list:Sort(function(a, b) error('no order') end)", "error: expect number, got no value"}});
    EXPECT_EQ(items(), before);
    bool reported = false;
    for (const std::string& text : logged(Logger::Level::Error))
        reported |= text.find("no order") != std::string::npos;
    EXPECT_TRUE(reported) << "the script error goes to the error handler";
    expectCases({{"list:Sort(function(a, b) return 'later' end)", "error: expect number, got string"}});
    EXPECT_EQ(items(), before);
}

TEST_F(WrapperListTest, AnInconsistentComparisonStillEndsWithTheSameElements) {
    // The answers cycle through 0, 1, -1 whatever the elements are, so no particular order can be
    // expected. Sorting a copy afterwards checks only that no element was lost or duplicated.
    EXPECT_EQ(run("local n = 0 list:Sort(function(a, b) n = n + 1 return (n % 3) - 1 end)"), "nil");
    std::vector<int32_t> sorted = items();
    std::sort(sorted.begin(), sorted.end());
    EXPECT_EQ(sorted, (std::vector<int32_t>{1, 3, 5, 9}));
}

// The first three cases leave the list unchanged. The last goes from 5, 3, 9, 1 to 4, 5, 3, 9, 1,
// drops the 5 at index 1, then removes the value 3, leaving three elements.
TEST_F(WrapperListTest, PredicatesAreScriptFunctions) {
    expectCases({
        {"return list:Exists(function(v) return v > 8 end)", "true"},
        {"return list:Exists(function(v) return v > 9 end)", "false"},
        {"return list:Contains(3) and list:IndexOf(9)", "2"},
        {"list:Insert(0, 4) list:RemoveAt(1) return list:Remove(3) and list.Count", "3"},
    });
}

// The method is taken off the list and called with an explicit self, so the wrapper has to check
// the class itself.
TEST_F(WrapperListTest, SelfMustBeAList) {
    auto scene = core::MakeRef<engine::GameObject>("field");
    setGlobal("actor", scene->AddComponent<FieldActor>().get());
    expectCases({
        {"local add = list.Add add(actor, 1)", "error: Unable to cast object of type"},
        {"local add = list.Add add(nil, 1)", "error: expect self, but get null"},
    });
}

}  // namespace
}  // namespace tarvix::bridge::testing
