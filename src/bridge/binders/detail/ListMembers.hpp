// ListMembers: the member set of the script list classes, over the framework's generic list of E.
// Every walk that runs a script callback reads each element into a copy before the call and checks
// after it that the list is unchanged, so a callback that changes the list fails the walk cleanly.
// Walks, sorts and RemoveAll hold a reference of their own to the list, so a callback that unlinks
// the script's userdata (perhaps the only other holder) leaves the list alive until they end.
#pragma once

#include <algorithm>
#include <cstdint>
#include <string>
#include <type_traits>
#include <vector>

#include "bridge/binding/Bind.hpp"
#include "bridge/handles/LuaTable.hpp"
#include "platform/core/Array.hpp"
#include "platform/core/Comparer.hpp"
#include "platform/core/Convert.hpp"
#include "platform/core/Delegate.hpp"
#include "platform/core/Exception.hpp"
#include "platform/core/List.hpp"

namespace tarvix::bridge {

namespace detail {

// A constructor or range argument: the elements of a list or an array of E.
template <class E>
struct ListCollection {
    std::vector<E> items;
};

}  // namespace detail

// A userdata carrying a list of E or an array whose elements are of E's type; nothing else fits.
template <class E>
struct Marshal<detail::ListCollection<E>> {
    static detail::ListCollection<E> check(lua_State* L, int pos) {
        core::Object* object = TarvixObject::checkObj(L, pos);
        if (auto* list = dynamic_cast<core::List<E>*>(object)) return {list->Items()};
        if (auto* array = elementArray(object)) {
            detail::ListCollection<E> collection;
            for (int32_t i = 0; i < array->Length(); ++i)
                collection.items.push_back(core::Convert::FromVar<E>(array->GetValue(i)));
            return collection;
        }
        throw core::Exception(
            core::ExceptionKind::InvalidCast,
            "arg " + std::to_string(pos) + " is no collection of " + core::TypeOf<E>().Name());
    }
    static bool match(lua_State* L, int pos) {
        core::Object* object = lua_type(L, pos) == LUA_TUSERDATA ? TarvixObject::checkObj(L, pos) : nullptr;
        return dynamic_cast<core::List<E>*>(object) || elementArray(object);
    }

private:
    // Arrays of one element type can differ in storage (text arrays made by scripts hold no null).
    static core::ArrayBase* elementArray(core::Object* object) {
        auto* array = dynamic_cast<core::ArrayBase*>(object);
        return array && &array->ElementType() == &core::TypeOf<E>() ? array : nullptr;
    }
};

namespace detail {

template <class E>
struct ListMembers {
    using List = core::List<E>;
    using Collection = ListCollection<E>;
    using Predicate = core::Delegate<bool(E)>;
    using Action = core::Delegate<void(E)>;
    using Comparison = core::Delegate<int32_t(E, E)>;
    using Comparer = core::Comparer<E>;

    // Numbers and texts have a default order; objects and handles have none.
    static constexpr bool kOrdered = std::is_arithmetic_v<E> || std::is_enum_v<E> ||
                                     std::is_same_v<E, core::NullableString> || std::is_same_v<E, char16_t>;

    // Bounds arrive as 32-bit integers and are combined in 64 bits, so no sum overflows.
    static void checkRange(const List& list, int64_t index, int64_t count) {
        if (index < 0 || count < 0 || index > list.Count() - count)
            throw core::Exception(core::ExceptionKind::ArgumentOutOfRange,
                                  "index and count do not denote a range");
    }

    template <class D>
    static const D& required(const core::Ref<D>& delegate, const char* name) {
        if (!delegate) throw core::Exception(core::ExceptionKind::Argument, std::string(name) + " is null");
        return *delegate;
    }

    static int32_t compare(const Comparer* comparer, const E& a, const E& b) {
        if (comparer) return comparer->Compare(a, b);
        if constexpr (kOrdered)
            return Comparer::Default()->Compare(a, b);
        else
            throw core::Exception(core::ExceptionKind::InvalidOperation,
                                  "Failed to compare two elements in the array.");
    }

    static void replaceAll(List& list, const std::vector<E>& items) {
        list.Clear();
        for (const E& item : items) list.Add(item);
    }

    static core::Ref<List> withCapacity(int32_t capacity) {
        if (capacity < 0)
            throw core::Exception(core::ExceptionKind::ArgumentOutOfRange, "capacity is negative");
        auto list = core::MakeRef<List>();
        list->SetCapacity(capacity);
        return list;
    }
    static core::Ref<List> fromCollection(Collection collection) {
        auto list = core::MakeRef<List>();
        addRange(*list, std::move(collection));
        return list;
    }

    static void addRange(List& list, Collection collection) {
        for (E& item : collection.items) list.Add(std::move(item));
    }
    static void insertRange(List& list, int32_t index, Collection collection) {
        checkRange(list, index, 0);
        std::vector<E> items = list.Items();
        items.insert(items.begin() + index, collection.items.begin(), collection.items.end());
        replaceAll(list, items);
    }

    static int32_t binarySearchIn(const List& list, int32_t index, int32_t count, E value,
                                  Comparer* comparer) {
        const core::Ref<const List> hold(&list);
        checkRange(list, index, count);
        const uint64_t version = list.Version();
        int32_t low = index, high = index + count - 1;
        while (low <= high) {
            const int32_t middle = low + (high - low) / 2;
            const E item = list[middle];
            const int32_t order = compare(comparer, item, value);
            list.CheckUnchanged(version);
            if (order == 0) return middle;
            if (order < 0)
                low = middle + 1;
            else
                high = middle - 1;
        }
        return ~low;
    }
    static int32_t binarySearch(const List& list, E value) {
        return binarySearchIn(list, 0, list.Count(), value, nullptr);
    }
    static int32_t binarySearchWith(const List& list, E value, Comparer* comparer) {
        return binarySearchIn(list, 0, list.Count(), value, comparer);
    }

    // Calls `visit` with a copy of each element of [start, start + count), in order or `backward`,
    // until it answers true; the index it stopped at, or -1. A change of the list by `visit` fails.
    template <class Visit>
    static int32_t walk(const List& list, int64_t start, int64_t count, bool backward, const Visit& visit) {
        const core::Ref<const List> hold(&list);
        checkRange(list, start, count);
        const uint64_t version = list.Version();
        for (int64_t i = 0; i < count; ++i) {
            const auto index = static_cast<int32_t>(backward ? start + count - 1 - i : start + i);
            const E item = list[index];
            const bool stop = visit(item);
            list.CheckUnchanged(version);
            if (stop) return index;
        }
        return -1;
    }
    static int32_t walkAll(const List& list, const auto& visit) {
        return walk(list, 0, list.Count(), false, visit);
    }
    static auto fitting(const core::Ref<Predicate>& match) {
        const Predicate& predicate = required(match, "match");
        return [&predicate](const E& item) { return predicate.Invoke(item); };
    }
    static auto equalTo(const E& value) {
        return [&value](const E& item) {
            if constexpr (kOrdered)
                return item == value;
            else
                return item == value || (item && item->Equals(value.get()));
        };
    }
    // A backward range from `start` over `count` elements: [start - count + 1, start].
    static int64_t backwardStart(int64_t start, int64_t count) { return start - count + 1; }

    static bool exists(const List& list, core::Ref<Predicate> match) { return findIndex(list, match) >= 0; }
    // The first fitting element in walk order, or the element kind's default (0, null text, null).
    static E firstFitting(const List& list, bool backward, const core::Ref<Predicate>& match) {
        auto fits = fitting(match);
        E found{};
        walk(list, 0, list.Count(), backward, [&](const E& item) {
            if (!fits(item)) return false;
            found = item;
            return true;
        });
        return found;
    }
    static E find(const List& list, core::Ref<Predicate> match) { return firstFitting(list, false, match); }
    static E findLast(const List& list, core::Ref<Predicate> match) {
        return firstFitting(list, true, match);
    }
    static core::Ref<List> findAll(const List& list, core::Ref<Predicate> match) {
        auto fits = fitting(match);
        auto found = core::MakeRef<List>();
        walkAll(list, [&](const E& item) {
            if (fits(item)) found->Add(item);
            return false;
        });
        return found;
    }
    static int32_t findIndex(const List& list, core::Ref<Predicate> match) {
        return walkAll(list, fitting(match));
    }
    static int32_t findIndexFrom(const List& list, int32_t start, core::Ref<Predicate> match) {
        return walk(list, start, int64_t{list.Count()} - start, false, fitting(match));
    }
    static int32_t findIndexIn(const List& list, int32_t start, int32_t count, core::Ref<Predicate> match) {
        return walk(list, start, count, false, fitting(match));
    }
    static int32_t findLastIndex(const List& list, core::Ref<Predicate> match) {
        return walk(list, 0, list.Count(), true, fitting(match));
    }
    static int32_t findLastIndexFrom(const List& list, int32_t start, core::Ref<Predicate> match) {
        return walk(list, 0, int64_t{start} + 1, true, fitting(match));
    }
    static int32_t findLastIndexIn(const List& list, int32_t start, int32_t count,
                                   core::Ref<Predicate> match) {
        return walk(list, backwardStart(start, count), count, true, fitting(match));
    }
    static bool trueForAll(const List& list, core::Ref<Predicate> match) {
        auto fits = fitting(match);
        return walkAll(list, [&](const E& item) { return !fits(item); }) < 0;
    }
    // A failing action is reported and the walk goes on (the adapter drops script failures); only
    // a failure the adapter lets through, a stack overflow or out of memory, ends it.
    static void forEach(const List& list, core::Ref<Action> action) {
        const Action& run = required(action, "action");
        walkAll(list, [&](const E& item) {
            run.Invoke(item);
            return false;
        });
    }

    static int32_t indexOfFrom(const List& list, E value, int32_t index) {
        return walk(list, index, int64_t{list.Count()} - index, false, equalTo(value));
    }
    static int32_t indexOfIn(const List& list, E value, int32_t index, int32_t count) {
        return walk(list, index, count, false, equalTo(value));
    }
    static int32_t lastIndexOf(const List& list, E value) {
        return walk(list, 0, list.Count(), true, equalTo(value));
    }
    static int32_t lastIndexOfFrom(const List& list, E value, int32_t index) {
        return walk(list, 0, int64_t{index} + 1, true, equalTo(value));
    }
    static int32_t lastIndexOfIn(const List& list, E value, int32_t index, int32_t count) {
        return walk(list, backwardStart(index, count), count, true, equalTo(value));
    }

    static core::Ref<List> getRange(const List& list, int32_t index, int32_t count) {
        checkRange(list, index, count);
        auto range = core::MakeRef<List>();
        for (int32_t i = index; i < index + count; ++i) range->Add(list[i]);
        return range;
    }
    static int32_t removeAll(List& list, core::Ref<Predicate> match) {
        const core::Ref<List> hold(&list);
        auto fits = fitting(match);
        std::vector<E> kept;
        walkAll(list, [&](const E& item) {
            if (!fits(item)) kept.push_back(item);
            return false;
        });
        const int32_t removed = list.Count() - static_cast<int32_t>(kept.size());
        replaceAll(list, kept);
        return removed;
    }
    static void removeRange(List& list, int32_t index, int32_t count) {
        checkRange(list, index, count);
        std::vector<E> items = list.Items();
        items.erase(items.begin() + index, items.begin() + index + count);
        replaceAll(list, items);
    }
    static void reverseRange(List& list, int32_t index, int32_t count) {
        checkRange(list, index, count);
        std::vector<E> items = list.Items();
        std::reverse(items.begin() + index, items.begin() + index + count);
        replaceAll(list, items);
    }
    static void reverse(List& list) { reverseRange(list, 0, list.Count()); }

    // Stable and safe with inconsistent comparisons; sorts a copy, so a failing comparison leaves the
    // list as it was and one that changes the list fails the sort.
    static void sortRange(List& list, int32_t index, int32_t count, Comparer* comparer) {
        const core::Ref<List> hold(&list);
        checkRange(list, index, count);
        const uint64_t version = list.Version();
        std::vector<E> items = list.Items();
        std::vector<E> range(items.begin() + index, items.begin() + index + count);
        core::detail::SortItems(range,
                                [comparer](const E& a, const E& b) { return compare(comparer, a, b); });
        list.CheckUnchanged(version);
        std::copy(range.begin(), range.end(), items.begin() + index);
        replaceAll(list, items);
    }
    static void sort(List& list) { sortRange(list, 0, list.Count(), nullptr); }
    static void sortWith(List& list, Comparer* comparer) { sortRange(list, 0, list.Count(), comparer); }
    static void sortBy(List& list, core::Ref<Comparison> comparison) {
        const Comparison& order = required(comparison, "comparison");
        const core::Ref<List> hold(&list);
        // The list's own sort works on a copy and fails when the comparison changes the list.
        list.Sort(Comparer([&order](const E& a, const E& b) { return order.Invoke(a, b); }));
    }

    static core::Ref<core::Array<E>> toArray(const List& list) {
        auto array = core::MakeRef<core::Array<E>>(list.Count());
        for (int32_t i = 0; i < list.Count(); ++i) (*array)[i] = list[i];
        return array;
    }
    static core::Ref<core::ReadOnlyList<E>> asReadOnly(List& list) {
        return core::MakeRef<core::ReadOnlyList<E>>(core::Ref<List>(&list));
    }
    static int32_t capacity(const List& list) { return list.Capacity(); }
    static void setCapacity(List& list, int32_t capacity) { list.SetCapacity(capacity); }
    static void trimExcess(List& list) { list.TrimExcess(); }

    static E getItem(const List& list, int32_t index) { return list[index]; }
    static void setItem(List& list, int32_t index, E value) { list.Set(index, std::move(value)); }

    static void reg(lua_State* L, std::string_view scriptName) {
        ClassBinder<List>(L, scriptName)
            .template method<"Add", &List::Add>()
            .template method<"AddRange", &addRange>()
            .template method<"AsReadOnly", &asReadOnly>()
            .template method<"BinarySearch", &binarySearch, &binarySearchWith, &binarySearchIn>()
            .template method<"Clear", &List::Clear>()
            .template method<"Contains", &List::Contains>()
            .template method<"Exists", &exists>()
            .template method<"Find", &find>()
            .template method<"FindAll", &findAll>()
            .template method<"FindIndex", &findIndex, &findIndexFrom, &findIndexIn>()
            .template method<"FindLast", &findLast>()
            .template method<"FindLastIndex", &findLastIndex, &findLastIndexFrom, &findLastIndexIn>()
            .template method<"ForEach", &forEach>()
            .template method<"GetRange", &getRange>()
            .template method<"IndexOf", &List::IndexOf, &indexOfFrom, &indexOfIn>()
            .template method<"Insert", &List::Insert>()
            .template method<"InsertRange", &insertRange>()
            .template method<"LastIndexOf", &lastIndexOf, &lastIndexOfFrom, &lastIndexOfIn>()
            .template method<"Remove", &List::Remove>()
            .template method<"RemoveAll", &removeAll>()
            .template method<"RemoveAt", &List::RemoveAt>()
            .template method<"RemoveRange", &removeRange>()
            .template method<"Reverse", &reverse, &reverseRange>()
            .template method<"Sort", &sort, &sortWith, &sortBy, &sortRange>()
            .template method<"ToArray", &toArray>()
            .template method<"TrimExcess", &trimExcess>()
            .template method<"TrueForAll", &trueForAll>()
            .template method<"getItem", &getItem>()
            .template method<"setItem", &setItem>()
            .template property<"Capacity", &capacity, &setCapacity>()
            .template property<"Count", &List::Count>()
            .template constructor<&construct<List>, &withCapacity, &fromCollection>()
            .end();
    }
};

}  // namespace detail
}  // namespace tarvix::bridge
