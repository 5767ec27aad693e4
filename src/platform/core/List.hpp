// ListBase, List<T>: growable typed lists that are Objects.
#pragma once

#include <algorithm>
#include <cstdint>
#include <initializer_list>
#include <numeric>
#include <vector>

#include "platform/core/Comparer.hpp"
#include "platform/core/Convert.hpp"
#include "platform/core/Enumerable.hpp"
#include "platform/core/Members.hpp"

namespace tarvix::core {

// The untyped face of every list, for paths that only know the element as Var. Indices outside
// [0, Count) fail with ArgumentOutOfRange; stored values convert to the element type or fail.
class ListBase : public Object, public IEnumerable {
    TARVIX_OBJECT(ListBase)
public:
    virtual int32_t Count() const = 0;
    virtual const Type& ElementType() const = 0;
    virtual Var GetValue(int32_t index) const = 0;
    virtual void SetValue(int32_t index, const Var& value) = 0;
    virtual void AddValue(const Var& value) = 0;

    // Enumerating a list that changes before the enumerator ends fails with InvalidOperation.
    Ref<IEnumerator> GetEnumerator() override;

    // Bumped by every change; a walk that runs callbacks notes it and checks it after each one.
    uint64_t Version() const { return m_version; }
    // Fails with the enumeration's InvalidOperation when the list changed since `version`.
    void CheckUnchanged(uint64_t version) const;

protected:
    void CheckIndex(int32_t index, int32_t limit) const;  // index in [0, limit)
    void Changed() { ++m_version; }

private:
    uint64_t m_version = 0;  // bumped by every change, watched by enumerators
};

namespace detail {
// Stable merge sort of `items` by `compare`, through an index permutation that is applied only once
// every comparison is done: an inconsistent comparer still ends with a permutation of the items, and
// one that throws leaves them as they were.
template <class T, class Compare>
void SortItems(std::vector<T>& items, const Compare& compare) {
    size_t n = items.size();
    std::vector<size_t> order(n);
    std::vector<size_t> merged(n);
    std::iota(order.begin(), order.end(), 0);
    for (size_t width = 1; width < n; width *= 2) {
        for (size_t low = 0; low < n; low += 2 * width) {
            size_t middle = std::min(low + width, n), high = std::min(low + 2 * width, n);
            size_t left = low, right = middle, out = low;
            while (left < middle && right < high)
                merged[out++] =
                    compare(items[order[right]], items[order[left]]) < 0 ? order[right++] : order[left++];
            while (left < middle) merged[out++] = order[left++];
            while (right < high) merged[out++] = order[right++];
        }
        order.swap(merged);
    }
    std::vector<T> sorted;
    sorted.reserve(n);
    for (size_t index : order) sorted.push_back(std::move(items[index]));
    items = std::move(sorted);
}
}  // namespace detail

// T: a primitive, NullableString, an enumeration, a value record or Ref<X>. Elements compare with
// ==, Refs by identity or the object's Equals.
template <class T>
class List final : public ListBase {
    // One class per list type: a list of text holds null texts too.
    static_assert(!std::is_same_v<T, std::string>, "a list of text is a List<NullableString>");

public:
    List() = default;
    List(std::initializer_list<T> items) : m_items(items), m_capacity(Count()) {}

    static const Type& StaticType() {
        static const Type& type =
            detail::GenericType("System.Collections.List", {&TypeOf<T>()}, ListBase::StaticType());
        return type;
    }
    const Type& GetType() const override { return StaticType(); }

    int32_t Count() const override { return static_cast<int32_t>(m_items.size()); }
    const T& operator[](int32_t index) const {
        CheckIndex(index, Count());
        return m_items[index];
    }
    void Set(int32_t index, T value) {
        CheckIndex(index, Count());
        m_items[index] = std::move(value);
        Changed();
    }

    void Add(T value) {
        Grow();
        m_items.push_back(std::move(value));
        Changed();
    }
    // index in [0, Count]
    void Insert(int32_t index, T value) {
        CheckIndex(index, Count() + 1);
        Grow();
        m_items.insert(m_items.begin() + index, std::move(value));
        Changed();
    }
    // Takes out the first equal element; false when there is none.
    bool Remove(const T& value) {
        int32_t index = IndexOf(value);
        if (index < 0) return false;
        RemoveAt(index);
        return true;
    }
    void RemoveAt(int32_t index) {
        CheckIndex(index, Count());
        m_items.erase(m_items.begin() + index);
        Changed();
    }
    void Clear() {
        m_items.clear();
        Changed();
    }
    bool Contains(const T& value) const { return IndexOf(value) >= 0; }
    int32_t IndexOf(const T& value) const {
        for (size_t i = 0; i < m_items.size(); ++i)
            if (Same(m_items[i], value)) return static_cast<int32_t>(i);
        return -1;
    }

    void Sort() { Sort(*Comparer<T>::Default()); }
    // See detail::SortItems; the comparer's failure propagates with the list unchanged. The sort
    // runs on a copy, so a comparer that changes the list fails the sort instead of freeing elements.
    void Sort(const Comparer<T>& comparer) {
        const uint64_t version = Version();
        std::vector<T> items = m_items;
        detail::SortItems(items, [&comparer](const T& a, const T& b) { return comparer.Compare(a, b); });
        CheckUnchanged(version);
        m_items = std::move(items);
        Changed();
    }

    // Room for elements before the list grows: set by SetCapacity and TrimExcess, doubled (from 4)
    // when an insertion finds the list full. Only a figure: storage is taken as elements arrive, so a
    // huge capacity asked by a script costs nothing.
    int32_t Capacity() const { return m_capacity; }
    // Fails with ArgumentOutOfRange below the count.
    void SetCapacity(int32_t capacity) {
        if (capacity < Count())
            throw Exception(ExceptionKind::ArgumentOutOfRange, "capacity was less than the current size");
        m_capacity = capacity;
    }
    void TrimExcess() { SetCapacity(Count()); }

    const std::vector<T>& Items() const { return m_items; }
    auto begin() const { return m_items.begin(); }
    auto end() const { return m_items.end(); }

    const Type& ElementType() const override { return TypeOf<T>(); }
    Var GetValue(int32_t index) const override { return Convert::ToVar((*this)[index]); }
    void SetValue(int32_t index, const Var& value) override { Set(index, Convert::FromVar<T>(value)); }
    void AddValue(const Var& value) override { Add(Convert::FromVar<T>(value)); }

private:
    static bool Same(const T& a, const T& b) {
        if constexpr (!std::is_void_v<typename detail::RefElement<T>::type>) {
            return a == b || (a && a->Equals(b.get()));
        } else {
            return a == b;
        }
    }

    void Grow() {
        if (Count() < m_capacity) return;
        if (m_capacity >= kMaxCount)
            throw Exception(ExceptionKind::InvalidOperation, "the list cannot grow any further");
        SetCapacity(m_capacity == 0
                        ? 4
                        : static_cast<int32_t>(std::min<int64_t>(2 * int64_t{m_capacity}, kMaxCount)));
    }

    static constexpr int32_t kMaxCount = 0x7FFFFFC7;  // largest count an index can reach

    std::vector<T> m_items;
    int32_t m_capacity = 0;  // elements the list holds before it grows; never below the count
};

// A view of a list that reads through to it and refuses every change.
template <class T>
class ReadOnlyList final : public ListBase {
public:
    explicit ReadOnlyList(Ref<List<T>> list) : m_list(std::move(list)) {}

    // Scripts reach the view through the reflection fallback: Count, Contains and IndexOf.
    static const Type& StaticType() {
        static const Type& type = DescribeMembers(detail::GenericType(
            "System.Collections.ReadOnlyCollection", {&TypeOf<T>()}, ListBase::StaticType()));
        return type;
    }
    const Type& GetType() const override { return StaticType(); }

    int32_t Count() const override { return m_list->Count(); }
    const T& operator[](int32_t index) const { return (*m_list)[index]; }
    bool Contains(const T& value) const { return m_list->Contains(value); }
    int32_t IndexOf(const T& value) const { return m_list->IndexOf(value); }

    const Type& ElementType() const override { return TypeOf<T>(); }
    Var GetValue(int32_t index) const override { return m_list->GetValue(index); }
    void SetValue(int32_t, const Var&) override { FailReadOnly(); }
    void AddValue(const Var&) override { FailReadOnly(); }

private:
    static const Type& DescribeMembers(const Type& type) {
        MemberTable& members = const_cast<Type&>(type).EditMembers();
        if (!members.Find("Count").empty()) return type;
        auto view = [](Object* self) -> ReadOnlyList& { return *static_cast<ReadOnlyList*>(self); };
        members.Add({.name = "Count",
                     .kind = MemberKind::Property,
                     .type = &TypeOf<int32_t>(),
                     .get = [view](Object* self) { return Var(view(self).Count()); }});
        const std::vector<ParameterInfo> value{{.name = "item", .type = &TypeOf<T>()}};
        members.Add({.name = "Contains",
                     .type = &TypeOf<bool>(),
                     .parameters = value,
                     .invoke = [view](Object* self, std::span<Var> args) {
                         return Var(view(self).Contains(Convert::FromVar<T>(args[0])));
                     }});
        members.Add({.name = "IndexOf",
                     .type = &TypeOf<int32_t>(),
                     .parameters = value,
                     .invoke = [view](Object* self, std::span<Var> args) {
                         return Var(view(self).IndexOf(Convert::FromVar<T>(args[0])));
                     }});
        return type;
    }
    [[noreturn]] static void FailReadOnly() {
        throw Exception(ExceptionKind::InvalidOperation, "the collection is read-only");
    }

    Ref<List<T>> m_list;  // the list viewed
};

}  // namespace tarvix::core
