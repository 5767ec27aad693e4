// Script callbacks that change the list they are called from, list bounds at the ends of the 32-bit
// range, capacity and the read-only view, and the defaults of a search that finds nothing.
#include "server_fixture.hpp"

namespace tarvix::bridge::testing {
namespace {

// What a snippet gives when its callback changed the list during the walk; the same text is
// expected from searches, ForEach, Sort and RemoveAll.
constexpr const char* kChanged = "error: the list changed while it was being enumerated";

// Adds two script globals to the booted server: ints builds a ListInt from its arguments, and show
// joins the elements with commas so that a whole list can be compared as one text.
class ServerListWalksTest : public ServerFixture {
protected:
    void SetUp() override {
        ServerFixture::SetUp();
        // The list is 0-based, so show runs from 0 to Count - 1 through getItem, while the Lua
        // table it fills starts at 1.
        ASSERT_TRUE(script(
            "function ints(...) local l = ListInt() for _, v in ipairs({...}) do l:Add(v) end return l end "
            "function show(l) local t = {} for i = 0, l.Count - 1 do t[#t + 1] = tostring(l:getItem(i)) end "
            "return table.concat(t, ',') end"));
    }
};

// Any change counts, not just one of size: setItem(0, 9) keeps Count at 3 and still fails the
// walk. The callbacks return whatever keeps the search going, such as true for TrueForAll and
// false for Exists, so an early match cannot hide the change. Adding 64 elements to a list of
// three also makes it likely that its storage moves under the walk.
TEST_F(ServerListWalksTest, ACallbackThatChangesItsListFailsTheWalk) {
    // In the last case the list must keep its first element while the predicate runs. Erasing 1 on
    // the spot would put 2 at index 0, where the next call would match it as well; instead one
    // element goes and 2,3 remain. Lua evaluates the concatenation from left to right, so show
    // sees the list after the removal.
    expectCases({
        {"local l = ints(1, 2, 3) return l:FindAll(function(v) for i = 1, 64 do l:Add(i) end return true end)",
         kChanged},
        {"local l = ints(1, 2, 3) return l:TrueForAll(function(v) for i = 1, 64 do l:Add(i) end return true end)",
         kChanged},
        {"local l = ints(1, 2, 3) return l:Exists(function(v) l:Clear() return false end)", kChanged},
        {"local l = ints(1, 2, 3) return l:FindIndex(0, 3, function(v) l:RemoveAt(0) return false end)",
         kChanged},
        {"local l = ints(1, 2, 3) return l:FindLast(function(v) l:setItem(0, 9) return false end)", kChanged},
        {"local l = ints(1, 2, 3) l:ForEach(function(v) l:Add(v) end)", kChanged},
        {"local l = ints(3, 2, 1) l:Sort(function(a, b) l:Clear() return a - b end)", kChanged},
        {"local l = ints(3, 2, 1) l:Sort(function(a, b) l:Add(7) return a - b end)", kChanged},
        // The count of removals is never more than the elements there were.
        {"local l = ints(1, 2, 3) return l:RemoveAll(function(v) l:Add(v) return true end)", kChanged},
        // A failed walk leaves what the callback did, and the list stays usable.
        {"local l = ints(3, 2, 1) pcall(l.Sort, l, function(a, b) l:Clear() return 0 end) l:Add(4) return show(l)",
         "4"},
        // A callback that reads its list but leaves it alone is fine.
        {"local l = ints(1, 2, 3) return l:RemoveAll(function(v) return v == l:getItem(0) end) .. ' ' .. show(l)",
         "1 2,3"},
    });
}

// The walk has to hold the list itself until it returns, since the script's link is gone after the
// first callback. The wrapper passes on all its arguments, so it serves one-argument predicates as
// well as the two-argument comparison.
TEST_F(ServerListWalksTest, ACallbackThatUnlinksItsListLetsTheWalkFinish) {
    // The first call cuts the script's link to the list, its only other holder.
    ASSERT_TRUE(
        script("function unlinking(l, f) local cut = false return function(...) "
               "if not cut then cut = true l:Unlink() end return f(...) end end"));
    // The expected values need calls after the cut: Exists meets 3 only on its third call, and
    // ForEach sums 1 + 2 + 3 = 6. The Sort case returns a fixed text because l can no longer be
    // read once it is unlinked.
    expectCases({
        {"local l = ints(1, 2, 3) return l:Exists(unlinking(l, function(v) return v == 3 end))", "true"},
        {"local l = ints(1, 2, 3) return l:Find(unlinking(l, function(v) return v > 1 end))", "2"},
        {"local l = ints(1, 2, 3) return l:FindAll(unlinking(l, function(v) return v > 1 end)).Count", "2"},
        {"local l = ints(1, 2, 3) return l:FindIndex(unlinking(l, function(v) return v == 3 end))", "2"},
        {"local l = ints(1, 2, 3) return l:FindLast(unlinking(l, function(v) return v < 3 end))", "2"},
        {"local l = ints(1, 2, 3) return l:FindLastIndex(unlinking(l, function(v) return v < 2 end))", "0"},
        {"local l, n = ints(1, 2, 3), 0 l:ForEach(unlinking(l, function(v) n = n + v end)) return n", "6"},
        {"local l = ints(1, 2, 3) return l:TrueForAll(unlinking(l, function(v) return v > 0 end))", "true"},
        {"local l = ints(1, 2, 3) return l:RemoveAll(unlinking(l, function(v) return v ~= 2 end))", "2"},
        {"local l = ints(3, 1, 2) l:Sort(unlinking(l, function(a, b) return a - b end)) return 'sorted'",
         "sorted"},
    });
}

// ForEach must tell a stack overflow from an ordinary callback error. The first has to end every
// level of the recursion and reach pcall; the second leaves the remaining elements to be visited,
// so seen reaches 3. Swallowing overflows would double the calls with each level, which the limit
// of 100000 would expose.
TEST_F(ServerListWalksTest, RecursionThroughForEachEndsAtTheStackLimit) {
    // Each level walks two elements, so a walk that went on after a stack overflow would not end.
    expectCases({
        {"local l = ints(1, 2) local calls = 0 local function f() calls = calls + 1 l:ForEach(f) end "
         "local ok = pcall(f) return tostring(ok) .. ' ' .. tostring(calls < 100000)",
         "false true"},
        // An ordinary failure is reported and the walk goes on.
        {"local l = ints(1, 2, 3) local seen = 0 l:ForEach(function(v) seen = seen + 1 error('no') end) "
         "return seen",
         "3"},
    });
}

// Range checks must not add start and count in 32 bits. For RemoveRange(1, 2147483647) the sum
// would wrap round to -2147483648, which is less than the Count of 3 and would look like a valid
// end.
TEST_F(ServerListWalksTest, BoundsAtTheEndsOfTheIntegerRange) {
    constexpr const char* kRange = "error: ArgumentOutOfRangeException";
    // The predicate is pasted into each call as source text, because this fixture defines no
    // global for it.
    auto even = std::string("function(v) return v % 2 == 0 end");
    for (const char* bound : {"2147483647", "-2147483648"}) {
        const std::string b = bound;
        // Each call places the bound as a start, as a count, or in Reverse as both. The first
        // argument of IndexOf and LastIndexOf is the value searched for, so their bounds begin
        // with the second.
        for (const std::string& call :
             {"FindIndex(" + b + ", " + even + ")", "FindIndex(" + b + ", 1, " + even + ")",
              "FindIndex(1, " + b + ", " + even + ")", "FindLastIndex(" + b + ", " + even + ")",
              "FindLastIndex(" + b + ", 1, " + even + ")", "FindLastIndex(1, " + b + ", " + even + ")",
              "IndexOf(1, " + b + ")", "IndexOf(1, " + b + ", 1)", "IndexOf(1, 0, " + b + ")",
              "LastIndexOf(1, " + b + ")", "LastIndexOf(1, " + b + ", 1)", "LastIndexOf(1, 1, " + b + ")",
              "GetRange(" + b + ", 1)", "RemoveRange(1, " + b + ")", "Reverse(" + b + ", " + b + ")",
              "BinarySearch(" + b + ", 1, 1, nil)"}) {
            const std::string snippet = "return ints(1, 2, 3):" + call;
            // Adding 7 skips the prefix "error: ", so only the exception name has to occur in the
            // result. The snippet is printed on failure to tell which of the 32 calls it was.
            EXPECT_THAT(run(snippet), ::testing::HasSubstr(kRange + 7)) << snippet;
        }
    }
    // Backward searches have their own edges. On an empty list -1 is an accepted start and nothing
    // is found. With start 2 and count 3 the search covers the indices 2, 1 and 0, so it may reach
    // the very first element.
    expectCases({
        {"return ListInt():FindLastIndex(-1, function() return true end)", "-1"},
        {"return ints(1, 2, 3):FindLastIndex(2, 3, function(v) return v == 1 end)", "0"},
    });
}

// Capacity may be raised freely and is brought down to Count by TrimExcess, but setting it below
// Count is refused, as that would drop elements. AsReadOnly gives a view and not a copy: an
// element added to l afterwards shows in r.Count.
TEST_F(ServerListWalksTest, CapacityTrimAndTheReadOnlyView) {
    expectCases({
        {"return ListInt(10).Capacity", "10"},
        {"return ListInt().Capacity", "0"},
        {"local l = ints(1, 2, 3) l.Capacity = 50 return l.Capacity .. ' ' .. l.Count", "50 3"},
        {"local l = ListInt(10) l:Add(1) l:TrimExcess() return l.Capacity", "1"},
        {"local l = ListInt() l:Add(1) return l.Capacity >= l.Count", "true"},
        {"local l = ints(1, 2) l.Capacity = 1", "error: capacity was less than the current size"},
        {"local l = ListInt() l.Capacity = 2147483647 l:Add(1) return l.Capacity", "2147483647"},
        {"local l = ints(1, 2) local r = l:AsReadOnly() l:Add(3) return r.Count", "3"},
        {"local r = ints(4, 5):AsReadOnly() return tostring(r:Contains(5)) .. ' ' .. r:IndexOf(5)", "true 1"},
    });
}

// Find and FindLast have no separate sign for a miss: a ListInt gives 0, which an element could
// equal too, and the other two lists give nil. The cases cover both ways to miss, an empty list
// with a predicate that accepts everything and a filled list with no match.
TEST_F(ServerListWalksTest, ASearchThatFindsNothingGivesTheElementDefault) {
    expectCases({
        {"return ListString():Find(function() return true end)", "nil"},
        {"local l = ListString() l:Add('a') return l:FindLast(function(v) return v == 'b' end)", "nil"},
        {"local l = ListString() l:Add('a') return l:Find(function(v) return v == 'a' end)", "a"},
        {"return ints(1):Find(function() return false end)", "0"},
        {"return ListData():FindLast(function() return true end)", "nil"},
    });
}

}  // namespace
}  // namespace tarvix::bridge::testing
