// The list classes of BindCustom from scripts: ListInt, ListString and ListData share one member set
// with 0-based indices.
#include "server_fixture.hpp"

namespace tarvix::bridge::testing {
namespace {

// Adds three script globals to the booted server: ints builds a ListInt, show prints a list as one
// comma-separated text, and even is a predicate that the cases pass by name.
class ServerListsTest : public ServerFixture {
protected:
    void SetUp() override {
        ServerFixture::SetUp();
        // The loop in ints uses ipairs, which ends at the first nil, so lists with nil elements
        // are built with Add in the cases instead.
        ASSERT_TRUE(script(
            "function ints(...) local l = ListInt() for _, v in ipairs({...}) do l:Add(v) end return l end "
            "function show(l) local t = {} for i = 0, l.Count - 1 do t[#t + 1] = tostring(l:getItem(i)) end "
            "return table.concat(t, ',') end "
            "function even(v) return v % 2 == 0 end"));
    }
};

// Ranges are given as start and count, not start and end: RemoveRange(1, 2) on 1,2,3,4 takes the
// indices 1 and 2 and leaves 1,4. GetRange(1, 2) on two elements would need index 2 and is
// refused. A number passed to the constructor sets the capacity and adds no elements. The list is
// 0-based, but the array from ToArray is indexed from 1 in scripts, so a[1] is the first element,
// 4.
TEST_F(ServerListsTest, ConstructorsAndRanges) {
    expectCases({
        {"return ListInt().Count .. ' ' .. ListInt(8).Count", "0 0"},
        {"return show(ListInt(ints(1, 2)))", "1,2"},
        {"return ListInt(-1)", "error: ArgumentOutOfRangeException"},
        {"local l = ints(1) l:AddRange(ints(2, 3)) l:InsertRange(1, ints(9)) return show(l)", "1,9,2,3"},
        {"local l = ints(1, 2, 3, 4) l:RemoveRange(1, 2) return show(l)", "1,4"},
        {"return show(ints(1, 2, 3, 4):GetRange(1, 2))", "2,3"},
        {"return ints(1, 2):GetRange(1, 2)", "error: ArgumentOutOfRangeException"},
        {"local l = ints(1, 2, 3, 4) l:Reverse(1, 2) return show(l)", "1,3,2,4"},
        {"local l = ints(1, 2, 3) l:Reverse() return show(l)", "3,2,1"},
        {"local a = ints(4, 5):ToArray() return a.Length .. ' ' .. a[1]", "2 4"},
        {"return ints(5):getItem(1)", "error: ArgumentOutOfRangeException"},
        {"local l = ints(5) l:setItem(0, 6) return show(l)", "6"},
        {"local l = ints(1, 2) l.Capacity = 10 return l.Capacity >= 2", "true"},
        {"local l = ints(1, 2) l.Capacity = 1", "error: ArgumentOutOfRangeException"},
    });
}

// A start index is included, and a count limits how many elements are looked at. On 4,1,3,6
// FindIndex(1, 2, even) sees only 1 and 3 and gives -1. The backward forms count down from the
// start, so FindLastIndex(2, 2, even) covers the indices 2 and 1 and never reaches the 4 at index
// 0. The 0 from Find on 1,3 is the default for a miss, not an element.
TEST_F(ServerListsTest, SearchesWithPredicatesAndValues) {
    expectCases({
        {"return ints(1, 3, 4, 6):FindIndex(even)", "2"},
        {"return ints(4, 1, 3, 6):FindIndex(1, even)", "3"},
        {"return ints(4, 1, 3, 6):FindIndex(1, 2, even)", "-1"},
        {"return ints(4, 1, 3, 6):FindLastIndex(even)", "3"},
        {"return ints(4, 1, 3, 6):FindLastIndex(2, even)", "0"},
        {"return ints(4, 1, 3, 6):FindLastIndex(2, 2, even)", "-1"},
        {"return ints(1, 3):Find(even)", "0"},
        {"return ints(2, 4):FindLast(even)", "4"},
        {"return show(ints(1, 2, 3, 4):FindAll(even))", "2,4"},
        {"return tostring(ints(1, 2):Exists(even)) .. ' ' .. tostring(ints(1, 2):TrueForAll(even))",
         "true false"},
        {"return ints(7, 8, 7):IndexOf(7, 1)", "2"},
        {"return ints(7, 8, 7):LastIndexOf(7)", "2"},
        {"return ints(7, 8, 7):LastIndexOf(7, 1)", "0"},
        {"return ints(7, 8, 7):IndexOf(7, 1, 1)", "-1"},
        {"return ints(1, 2):FindIndex(nil)", "error: ArgumentException"},
        {"local l = ints(1, 2, 3, 4) return l:RemoveAll(even) .. ' ' .. show(l)", "2 1,3"},
        {"local t = {} ints(1, 2):ForEach(function(v) t[#t + 1] = v end) return table.concat(t, ',')", "1,2"},
    });
}

// A comparison returns a number whose sign gives the order, so b - a sorts downwards. Sort(1, 2,
// nil) orders just the two elements from index 1 with the default comparison. BinarySearch expects
// a sorted list; for a missing value it gives the bitwise complement of the insertion index: 4
// belongs at index 2 of 1,3,5, and the complement of 2 is -3.
TEST_F(ServerListsTest, SortingAndBinarySearch) {
    // The inconsistent comparison cycles through 0, 1 and -1 whatever the elements are. A count of
    // 5 and a sum of 15 would catch a lost or doubled element. Unlike in ForEach, an error in the
    // callback here reaches the caller.
    expectCases({
        {"local l = ints(3, 1, 2) l:Sort() return show(l)", "1,2,3"},
        {"local l = ints(3, 1, 2) l:Sort(function(a, b) return b - a end) return show(l)", "3,2,1"},
        {"local l = ints(4, 3, 2, 1) l:Sort(1, 2, nil) return show(l)", "4,2,3,1"},
        {"local l = ints(1, 3, 5) return l:BinarySearch(3) .. ' ' .. l:BinarySearch(4)", "1 -3"},
        // An inconsistent comparison still leaves a permutation of the elements.
        {"local l = ints(5, 4, 3, 2, 1) local n = 0 l:Sort(function() n = n + 1 return n % 3 - 1 end) "
         "local s = 0 for i = 0, 4 do s = s + l:getItem(i) end return l.Count .. ' ' .. s",
         "5 15"},
        // A failing comparison fails the sort and leaves the list as it was.
        {"local l = ints(2, 1) local ok = pcall(l.Sort, l, function() error('bad order') end) "
         "return tostring(ok) .. ' ' .. show(l)",
         "false 2,1"},
    });
}

// The string list must keep nil and the empty text apart through Add, setItem, Insert, Remove,
// sorting and copying. ListData finds a table by identity, and it has no default order for tables,
// so Sort needs a comparison function there.
TEST_F(ServerListsTest, TextsAndTableHandles) {
    // Since show uses tostring, a nil element prints as nil and an empty text as nothing, which is
    // why nil followed by '' reads "nil,". AddRange checks the element type of the array, not its
    // contents: a String array made from 'x' and 7 gives x,7, while an Int32 array is refused.
    expectCases({
        {"local l = ListString() l:Add('b') l:Add('a') l:Sort() return show(l)", "a,b"},
        {"local l = ListString() return l:Find(function() return true end) == nil", "true"},
        {"local l = ListString() l:Add('x') return tostring(l:Contains('x')) .. tostring(l:Remove('y'))",
         "truefalse"},
        // Null text is an element of its own, apart from the empty text, and sorts first.
        {"local l = ListString() l:Add(nil) l:Add('') "
         "return show(l) .. ' ' .. l.Count .. ' ' .. l:IndexOf(nil) .. l:IndexOf('')",
         "nil, 2 01"},
        {"local l = ListString() l:Add('b') l:Add(nil) l:Sort() return show(l)", "nil,b"},
        {"local l = ListString() l:Add('a') l:setItem(0, nil) l:Insert(0, 'b') "
         "return show(l) .. ' ' .. tostring(l:Remove(nil))",
         "b,nil true"},
        {"local l = ListString() l:Add(nil) return tostring(l:ToArray()[1]) .. ' ' .. show(ListString(l))",
         "nil nil"},
        {"local l = ListString() l:AddRange(Tarvix.MakeArray('System.String', {'x', 7})) return show(l)", "x,7"},
        {"return ListString():AddRange(Tarvix.MakeArray('System.Int32', {1}))",
         "error: arg 2 is no collection of String"},
        {"local t = {n = 1} local l = ListData() l:Add(t) l:Add({n = 2}) "
         "return tostring(l:getItem(0) == t) .. ' ' .. tostring(l:Contains(t)) .. ' ' .. l:IndexOf(t)",
         "true true 0"},
        {"local l = ListData() l:Add({n = 2}) l:Add({n = 1}) l:Sort(function(a, b) return a.n - b.n end) "
         "return l:getItem(0).n",
         "1"},
        {"local l = ListData() l:Add({}) l:Add({}) l:Sort()", "error: Failed to compare two elements"},
        {"return ListData():Find(function() return true end)", "nil"},
        {"local l = ListData() l:Add({}) return l:ToArray().Length", "1"},
    });
}

}  // namespace
}  // namespace tarvix::bridge::testing
