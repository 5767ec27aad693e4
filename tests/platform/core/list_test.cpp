// List and Dictionary: editing, range checks, sorting with hostile comparers, untyped access.
#include "platform/core/List.hpp"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <numeric>
#include <random>

#include "failure_kind.hpp"
#include "platform/core/Dictionary.hpp"

namespace tarvix::core {
namespace {

// Drives the containers both through their typed members and through the untyped base classes,
// where values travel as Var and are converted on the way in. Failures go through KindOf, which
// catches the exception, so a test can go on to check what state the container was left in.
// Sorting and enumeration are also run against lists that change or comparers that misbehave.
// Steps within a test build on the edits before them, so their order matters.
TEST(List, EditsAndRangeChecks) {
    List<int32_t> list{1, 2, 3};
    list.Insert(0, 0);
    // Index 4 equals the count here, which Insert accepts as appending.
    list.Insert(4, 4);
    list.Add(2);
    EXPECT_EQ(list.Items(), (std::vector<int32_t>{0, 1, 2, 3, 4, 2}));
    EXPECT_TRUE(list.Remove(2));  // the first one
    // The list is now {0, 1, 3, 4, 2}: the first 2 went and the later one moved down from index 5
    // to 4.
    EXPECT_EQ(list.IndexOf(2), 4);
    EXPECT_FALSE(list.Remove(9));
    list.RemoveAt(0);
    EXPECT_TRUE(list.Contains(4));
    EXPECT_EQ(list.Count(), 4);
    // With {1, 3, 4, 2} left, index 4 is one past the end and cannot be read, though it is still a
    // valid place to insert; that is why Insert is probed with 6.
    EXPECT_EQ(KindOf([&] { list[4]; }), ExceptionKind::ArgumentOutOfRange);
    EXPECT_EQ(KindOf([&] { list.Insert(6, 0); }), ExceptionKind::ArgumentOutOfRange);
    EXPECT_EQ(KindOf([&] { list.RemoveAt(-1); }), ExceptionKind::ArgumentOutOfRange);
    list.Clear();
    EXPECT_EQ(list.Count(), 0);
}

TEST(List, UntypedAccessConverts) {
    Ref<List<double>> list = MakeRef<List<double>>();
    ListBase& untyped = *list;
    untyped.AddValue(Var(1));
    untyped.AddValue(Var("2.5"));
    // The text "2.5" was parsed on its way in, and true is stored as 1.0.
    untyped.SetValue(0, Var(true));
    EXPECT_EQ(list->Items(), (std::vector<double>{1.0, 2.5}));
    EXPECT_EQ(untyped.GetValue(1), Var(2.5));
    EXPECT_EQ(&untyped.ElementType(), &TypeOf<double>());
    // An object has no conversion to double. The conversion fails before the list is touched, so
    // the count below is still 2.
    EXPECT_EQ(KindOf([&] { untyped.AddValue(Var(MakeRef<Object>())); }), ExceptionKind::InvalidCast);
    EXPECT_EQ(list->Count(), 2);

    List<NullableString> texts;  // text elements keep null apart from the empty text
    texts.AddValue(Var());
    texts.AddValue(Var(5));
    texts.AddValue(Var(""));
    EXPECT_EQ(texts.Items(), (std::vector<NullableString>{std::nullopt, "5", ""}));
    EXPECT_TRUE(texts.GetValue(0).IsNull());
    EXPECT_EQ(texts.GetValue(2), Var(""));
    EXPECT_EQ(texts.IndexOf(std::nullopt), 0);
    // The reported type is plain text: being nullable does not show in ElementType.
    EXPECT_EQ(&texts.ElementType(), &TypeOf<std::string>());
}

TEST(List, SortIsStableAndAcceptsAComparer) {
    using Words = std::vector<NullableString>;
    List<NullableString> words{"pear", "fig", std::nullopt, "apple", "kiwi", "date"};
    words.Sort();  // null text sorts first
    EXPECT_EQ(words.Items(), (Words{std::nullopt, "apple", "date", "fig", "kiwi", "pear"}));
    words.RemoveAt(0);
    // The comparer dereferences both texts, so the null had to be removed first. The sizes are
    // unsigned: 3 - 4 wraps around, and the cast to int32_t turns it back into -1.
    auto byLength = Comparer<NullableString>::Create([](const NullableString& a, const NullableString& b) {
        return static_cast<int32_t>(a->size() - b->size());
    });
    words.Sort(*byLength);
    // "date", "kiwi" and "pear" all have length 4 and keep the alphabetical order left by the
    // first sort, which shows stability.
    EXPECT_EQ(words.Items(), (Words{"fig", "date", "kiwi", "pear", "apple"}));
    List<double> numbers{2, std::nan(""), -1};
    numbers.Sort();
    // Every < comparison with NaN is false, so the default order has to place it explicitly: ahead
    // of all numbers, even -1.
    EXPECT_TRUE(std::isnan(numbers[0]));
    EXPECT_EQ(numbers[1], -1);
}

TEST(List, SortSurvivesHostileComparers) {
    std::vector<int32_t> original(200);
    std::iota(original.begin(), original.end(), 0);
    std::shuffle(original.begin(), original.end(), std::mt19937(42));

    List<int32_t> list;
    for (int32_t value : original) list.Add(value);
    std::mt19937 coin(7);
    // The answers -1, 0 and 1 come at random and fit no consistent order. std::sort would have
    // undefined behaviour with such a comparer; List must still finish and keep its elements.
    list.Sort(
        *Comparer<int32_t>::Create([&](int32_t, int32_t) { return static_cast<int32_t>(coin() % 3) - 1; }));
    // The resulting order is arbitrary, so both sides are sorted to compare contents alone.
    std::vector<int32_t> after = list.Items();
    std::sort(after.begin(), after.end());
    std::vector<int32_t> expected = original;
    std::sort(expected.begin(), expected.end());
    EXPECT_EQ(after, expected);  // still every element exactly once

    List<int32_t> thrown;
    for (int32_t value : original) thrown.Add(value);
    int calls = 0;
    auto failing = Comparer<int32_t>::Create([&](int32_t a, int32_t b) {
        // Ordering 200 elements takes at least 199 comparisons, so call 150 is sure to come, in
        // the middle of the sort.
        if (++calls == 150) throw Exception(ExceptionKind::InvalidOperation, "comparer failed");
        return a - b;
    });
    EXPECT_EQ(KindOf([&] { thrown.Sort(*failing); }), ExceptionKind::InvalidOperation);
    EXPECT_EQ(thrown.Items(), original);  // untouched
}

TEST(List, EnumeratorFailsWhenTheListChanges) {
    Ref<List<int32_t>> list = MakeRef<List<int32_t>>(std::initializer_list<int32_t>{1, 2});
    Ref<IEnumerator> enumerator = list->GetEnumerator();
    ASSERT_TRUE(enumerator->MoveNext());
    EXPECT_EQ(enumerator->Current(), Var(1));
    list->Add(3);
    // The failure comes from the next MoveNext, not from Add, and it comes although an unvisited
    // element remains.
    EXPECT_EQ(KindOf([&] { enumerator->MoveNext(); }), ExceptionKind::InvalidOperation);
}

TEST(List, ReferenceElementsUseIdentity) {
    Ref<Object> a = MakeRef<Object>();
    Ref<Object> b = MakeRef<Object>();
    // Null is an ordinary element here and can be searched for, whereas a Dictionary refuses it as
    // a key.
    List<Ref<Object>> list{a, b, nullptr};
    EXPECT_EQ(list.IndexOf(b), 1);
    EXPECT_EQ(list.IndexOf(nullptr), 2);
    EXPECT_FALSE(list.Contains(MakeRef<Object>()));
}

TEST(Dictionary, KeepsInsertionOrderAndReportsMissingKeys) {
    Dictionary<std::string, int32_t> map;
    map.Add("b", 2);
    map.Add("a", 1);
    map.Set("c", 3);
    // Replacing a value leaves the key where it was, so "b" stays first in Keys() with its new
    // value 20.
    map.Set("b", 20);
    EXPECT_EQ(map.Keys(), (std::vector<std::string>{"b", "a", "c"}));
    EXPECT_EQ(map.Values(), (std::vector<int32_t>{20, 1, 3}));
    EXPECT_EQ(KindOf([&] { map.Add("a", 5); }), ExceptionKind::Argument);
    // Get fails for a missing key, while TryGetValue reports it through its result.
    EXPECT_EQ(KindOf([&] { map.Get("z"); }), ExceptionKind::Argument);
    int32_t value = 0;
    EXPECT_TRUE(map.TryGetValue("a", value));
    EXPECT_EQ(value, 1);
    EXPECT_TRUE(map.Remove("b"));
    EXPECT_FALSE(map.ContainsKey("b"));
    // Removal gives up the old position, so adding "b" again puts it last.
    map.Add("b", 4);
    EXPECT_EQ(map.Keys(), (std::vector<std::string>{"a", "c", "b"}));
    EXPECT_EQ(map.Count(), 3);
}

TEST(Dictionary, UntypedAccessConvertsKeysAndValues) {
    Ref<Dictionary<int32_t, std::string>> map = MakeRef<Dictionary<int32_t, std::string>>();
    DictionaryBase& untyped = *map;
    // The key 1.0 is stored as the integer 1 and the value 5 as text, so the lookup with the text
    // "1" reaches the same entry.
    untyped.SetValue(Var(1.0), Var(5));
    Var value;
    EXPECT_TRUE(untyped.TryGetValue(Var("1"), value));
    EXPECT_EQ(value, Var("5"));
    EXPECT_FALSE(untyped.TryGetValue(Var(2), value));
    // A key that cannot be converted is an error, unlike a convertible key that is merely absent,
    // which answers false.
    EXPECT_EQ(KindOf([&] { untyped.TryGetValue(Var("one"), value); }), ExceptionKind::Format);

    Dictionary<Ref<Object>, int32_t> byObject;
    EXPECT_EQ(KindOf([&] { byObject.Add(nullptr, 1); }), ExceptionKind::Argument);
}

TEST(List, CapacityIsAFigureThatGrowsFromFourAndTrims) {
    List<int32_t> list;
    EXPECT_EQ(list.Capacity(), 0);
    list.Add(1);
    EXPECT_EQ(list.Capacity(), 4);
    // These four bring the count to five; the fifth element overflows the capacity of 4 and
    // doubles it to 8.
    for (int32_t i = 0; i < 4; ++i) list.Add(i);
    EXPECT_EQ(list.Capacity(), 8);
    list.TrimExcess();
    EXPECT_EQ(list.Capacity(), 5);
    // Capacity may not drop below the count, which is 5.
    EXPECT_EQ(KindOf([&] { list.SetCapacity(4); }), ExceptionKind::ArgumentOutOfRange);
    list.SetCapacity(0x7FFFFFFF);  // costs no storage
    EXPECT_EQ(list.Capacity(), 0x7FFFFFFF);
}

TEST(List, AComparerThatChangesTheListFailsTheSortWithoutFreeingElements) {
    List<NullableString> list{"b", "a", "c"};
    auto clearing = Comparer<NullableString>::Create([&](const NullableString& a, const NullableString& b) {
        // Both arguments are read after the list has been emptied, so Sort must keep the compared
        // elements alive itself. The change is then reported as a failure, and the list stays
        // cleared instead of getting its old elements back.
        list.Clear();
        return a->compare(*b);
    });
    EXPECT_EQ(KindOf([&] { list.Sort(*clearing); }), ExceptionKind::InvalidOperation);
    EXPECT_EQ(list.Count(), 0);
}

TEST(List, TheReadOnlyViewReadsThroughAndRefusesChanges) {
    auto list = MakeRef<List<int32_t>>(std::initializer_list<int32_t>{1, 2});
    ReadOnlyList<int32_t> view(list);
    // Added after the view was made, yet visible through it: the view shares the list and holds no
    // copy.
    list->Add(3);
    EXPECT_EQ(view.Count(), 3);
    EXPECT_EQ(view[2], 3);
    EXPECT_EQ(KindOf([&] { view.AddValue(Var(4)); }), ExceptionKind::InvalidOperation);
    EXPECT_EQ(KindOf([&] { view.SetValue(0, Var(4)); }), ExceptionKind::InvalidOperation);
}

}  // namespace
}  // namespace tarvix::core
