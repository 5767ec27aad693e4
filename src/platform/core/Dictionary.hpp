// DictionaryBase, Dictionary<K, V>: typed key-value maps that are Objects, enumerated in insertion order.
#pragma once

#include <cstdint>
#include <list>
#include <unordered_map>
#include <utility>
#include <vector>

#include "platform/core/Convert.hpp"

namespace tarvix::core {

// The untyped face of every dictionary; keys and values convert to the dictionary's types or fail.
class DictionaryBase : public Object {
    TARVIX_OBJECT(DictionaryBase)
public:
    virtual int32_t Count() const = 0;
    virtual const Type& KeyType() const = 0;
    virtual const Type& ValueType() const = 0;
    // False when the key is absent.
    virtual bool TryGetValue(const Var& key, Var& value) const = 0;
    // Adds or replaces.
    virtual void SetValue(const Var& key, const Var& value) = 0;

protected:
    // Being noreturn, these let callers such as Get go straight on to use the found entry after
    // the check.
    [[noreturn]] static void FailDuplicate();
    [[noreturn]] static void FailMissing();
    [[noreturn]] static void FailNullKey();
};

// K: anything std::hash and == serve (Ref keys compare by identity); V: any element kind.
template <class K, class V>
class Dictionary final : public DictionaryBase {
public:
    using Entry = std::pair<const K, V>;

    static const Type& StaticType() {
        static const Type& type = detail::GenericType(
            "System.Collections.Dictionary", {&TypeOf<K>(), &TypeOf<V>()}, DictionaryBase::StaticType());
        return type;
    }
    const Type& GetType() const override { return StaticType(); }

    int32_t Count() const override { return static_cast<int32_t>(m_entries.size()); }

    // Fails with Argument when the key is present.
    void Add(const K& key, V value) {
        // Both checks come before any change, so an Add that fails on a null or duplicate key
        // leaves the dictionary as it was.
        CheckKey(key);
        if (m_index.contains(key)) FailDuplicate();
        Append(key, std::move(value));
    }
    void Set(const K& key, V value) {
        CheckKey(key);
        auto found = m_index.find(key);
        if (found != m_index.end()) {
            // Only the value is replaced, so the key keeps its place in the enumeration. With a, b
            // stored, Set(a) still enumerates a, b, while Remove(a) and then Add(a) gives b, a.
            found->second->second = std::move(value);
            return;
        }
        Append(key, std::move(value));
    }
    // Fails with Argument when the key is absent.
    const V& Get(const K& key) const {
        // The returned reference points into the list node: it survives the adding and removing of
        // other entries, shows a later Set of this key, and dangles once this entry is removed or
        // the dictionary cleared.
        auto found = m_index.find(key);
        if (found == m_index.end()) FailMissing();
        return found->second->second;
    }
    bool TryGetValue(const K& key, V& value) const {
        auto found = m_index.find(key);
        if (found == m_index.end()) return false;
        value = found->second->second;
        return true;
    }
    bool ContainsKey(const K& key) const { return m_index.contains(key); }
    bool Remove(const K& key) {
        auto found = m_index.find(key);
        if (found == m_index.end()) return false;
        // The list entry goes first because its iterator is stored in the index node that the next
        // line destroys. Both erasures work by iterator, so `key` may refer to the removed entry's
        // own key.
        m_entries.erase(found->second);
        m_index.erase(found);
        return true;
    }
    void Clear() {
        m_index.clear();
        m_entries.clear();
    }

    // A copy, so the caller may change the dictionary while walking it. Keys and Values follow the
    // same order, so equal positions belong together as long as nothing changes between the two
    // calls.
    std::vector<K> Keys() const {
        std::vector<K> keys;
        for (const Entry& entry : m_entries) keys.push_back(entry.first);
        return keys;
    }
    std::vector<V> Values() const {
        std::vector<V> values;
        for (const Entry& entry : m_entries) values.push_back(entry.second);
        return values;
    }
    auto begin() const { return m_entries.begin(); }
    auto end() const { return m_entries.end(); }

    const Type& KeyType() const override { return TypeOf<K>(); }
    const Type& ValueType() const override { return TypeOf<V>(); }
    bool TryGetValue(const Var& key, Var& value) const override {
        // The key is converted first, and a failed conversion throws instead of answering false:
        // with int32_t keys, the text "7" looks up 7 but "abc" fails with Format.
        auto found = m_index.find(Convert::FromVar<K>(key));
        if (found == m_index.end()) return false;
        value = Convert::ToVar(found->second->second);
        return true;
    }
    void SetValue(const Var& key, const Var& value) override {
        // Both conversions finish before Set runs, so a value of the wrong type leaves the
        // dictionary unchanged.
        Set(Convert::FromVar<K>(key), Convert::FromVar<V>(value));
    }

private:
    static void CheckKey(const K& key) {
        // For a K that is not a Ref the check compiles to nothing.
        if constexpr (!std::is_void_v<typename detail::RefElement<K>::type>) {
            if (!key) FailNullKey();
        }
    }
    // The caller must have made sure that the key is absent: emplace on the index ignores a
    // present key, which would leave a second list entry that no lookup reaches.
    void Append(const K& key, V value) {
        m_entries.emplace_back(key, std::move(value));
        m_index.emplace(key, std::prev(m_entries.end()));
    }

    // A list because its iterators stay valid while other entries come and go; the index depends
    // on that.
    std::list<Entry> m_entries;  // insertion order
    std::unordered_map<K, typename std::list<Entry>::iterator> m_index;
};

}  // namespace tarvix::core
