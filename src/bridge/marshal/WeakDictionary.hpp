// WeakDictionary: a map whose values are held weakly; dead entries stay until removed or reused.
#pragma once

#include <cstddef>
#include <map>
#include <vector>

#include "platform/core/Exception.hpp"
#include "platform/core/Object.hpp"

namespace tarvix::bridge {

template <class K, class V>
class WeakDictionary {
public:
    // The live value, null when it was collected; a key never added fails as a missing key.
    core::Ref<V> operator[](const K& key) const {
        auto it = m_dict.find(key);
        if (it == m_dict.end())
            throw core::Exception("KeyNotFoundException", "The given key was not present in the dictionary.");
        return it->second.Lock();
    }

    // Stores a weak reference; a dead entry under the key is reused; a live one fails with
    // "key exists".
    void Add(const K& key, V* value) {
        auto [it, inserted] = m_dict.try_emplace(key, value);
        if (inserted) return;
        if (!it->second.Expired()) throw core::Exception(core::ExceptionKind::Argument, "key exists");
        it->second = core::WeakRef<V>(value);
    }
    void Set(const K& key, V* value) { Add(key, value); }

    // False and null when absent; otherwise whether the value is still alive.
    bool TryGetValue(const K& key, core::Ref<V>& value) const {
        value = nullptr;
        auto it = m_dict.find(key);
        if (it == m_dict.end()) return false;
        value = it->second.Lock();
        return value != nullptr;
    }

    // Keys count whether or not their values live.
    bool ContainsKey(const K& key) const { return m_dict.count(key) != 0; }
    bool Remove(const K& key) { return m_dict.erase(key) != 0; }
    std::vector<K> Keys() const {
        std::vector<K> keys;
        for (const auto& entry : m_dict) keys.push_back(entry.first);
        return keys;
    }
    // One per key in key order, null for collected values.
    std::vector<core::Ref<V>> Values() const {
        std::vector<core::Ref<V>> values;
        for (const auto& entry : m_dict) values.push_back(entry.second.Lock());
        return values;
    }
    size_t AliveCount() const {
        size_t alive = 0;
        for (const auto& entry : m_dict) alive += entry.second.Expired() ? 0 : 1;
        return alive;
    }

private:
    std::map<K, core::WeakRef<V>> m_dict;  // key → weakly held value
};

}  // namespace tarvix::bridge
