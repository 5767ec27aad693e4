// WeakValueMap<K, T>: a map whose values are held weakly (object caches, delegate maps).
#pragma once

#include <cstddef>
#include <unordered_map>
#include <vector>

#include "platform/core/Exception.hpp"
#include "platform/core/Object.hpp"

namespace tarvix::core {

// An entry whose value died stays as a dead entry until its key is set again, removed, or
// PurgeExpired runs; lookups treat it as absent. Owned by one thread (no locking).
template <class K, class T>
class WeakValueMap {
public:
    // Fails with Argument ("key exists") while the key's value is alive; a dead key is reused.
    void Add(const K& key, const Ref<T>& value) {
        auto [entry, added] = m_entries.try_emplace(key, value);
        if (added) return;
        if (!entry->second.Expired()) throw Exception(ExceptionKind::Argument, "key exists");
        entry->second = WeakRef<T>(value);
    }
    void Set(const K& key, const Ref<T>& value) { m_entries.insert_or_assign(key, WeakRef<T>(value)); }

    // The live value, or null when the key is absent or its value died.
    Ref<T> Get(const K& key) const {
        auto found = m_entries.find(key);
        return found == m_entries.end() ? nullptr : found->second.Lock();
    }
    bool TryGetValue(const K& key, Ref<T>& value) const {
        value = Get(key);
        return value != nullptr;
    }
    bool ContainsKey(const K& key) const { return Get(key) != nullptr; }
    bool Remove(const K& key) { return m_entries.erase(key) > 0; }

    size_t AliveCount() const {
        size_t alive = 0;
        for (const auto& [key, value] : m_entries) alive += value.Expired() ? 0 : 1;
        return alive;
    }
    // Keys and values of the live entries.
    std::vector<K> Keys() const {
        std::vector<K> keys;
        for (const auto& [key, value] : m_entries)
            if (!value.Expired()) keys.push_back(key);
        return keys;
    }
    std::vector<Ref<T>> Values() const {
        std::vector<Ref<T>> values;
        for (const auto& [key, value] : m_entries)
            if (Ref<T> live = value.Lock()) values.push_back(std::move(live));
        return values;
    }
    // Drops the dead entries; answers how many.
    size_t PurgeExpired() {
        return std::erase_if(m_entries, [](const auto& entry) { return entry.second.Expired(); });
    }

private:
    std::unordered_map<K, WeakRef<T>> m_entries;
};

}  // namespace tarvix::core
