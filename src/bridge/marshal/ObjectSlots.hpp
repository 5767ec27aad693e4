// SlotMap: the object cache's flat maps from addresses to small numbers (reference objects to their slots
// in the weak userdata table, metatable names to their interned strings).
#pragma once

#include <cstddef>
#include <cstdint>
#include <vector>

#include "platform/core/Object.hpp"

namespace tarvix::bridge {

// Open addressing with linear probing and backward-shift removal: adding and removing entries
// allocates nothing until the table has to grow, and a lookup is a multiply and a short scan.
// Values are non-zero; 0 stands for "none".
template <class Key>
class SlotMap {
public:
    // The slot mapped to `o`, or 0.
    int32_t find(const Key* o) const {
        for (size_t i = home(o);; i = next(i)) {
            const Entry& entry = m_entries[i];
            if (entry.key == o) return entry.slot;
            if (entry.key == nullptr) return 0;
        }
    }

    // Maps `o` (not null) to `slot`, replacing its mapping if it has one.
    void set(const Key* o, int32_t slot) {
        if ((m_size + 1) * 2 > m_entries.size()) grow();
        for (size_t i = home(o);; i = next(i)) {
            Entry& entry = m_entries[i];
            if (entry.key == o) {
                entry.slot = slot;
                return;
            }
            if (entry.key == nullptr) {
                entry = Entry{o, slot};
                ++m_size;
                return;
            }
        }
    }

    // Removes the mapping of `o`; nothing when it has none.
    void erase(const Key* o) {
        size_t hole = home(o);
        for (;; hole = next(hole)) {
            if (m_entries[hole].key == nullptr) return;
            if (m_entries[hole].key == o) break;
        }
        // Entries after the hole move into it unless their home lies between the hole and them.
        for (size_t i = next(hole); m_entries[i].key != nullptr; i = next(i)) {
            const size_t at = home(m_entries[i].key);
            const bool stays = hole <= i ? (hole < at && at <= i) : (hole < at || at <= i);
            if (stays) continue;
            m_entries[hole] = m_entries[i];
            hole = i;
        }
        m_entries[hole] = Entry{};
        --m_size;
    }

    size_t size() const { return m_size; }

private:
    struct Entry {
        const Key* key = nullptr;  // null: free
        int32_t slot = 0;          // slot in the weak userdata table
    };

    size_t home(const Key* o) const {
        return static_cast<size_t>((reinterpret_cast<uintptr_t>(o) * 0x9E3779B97F4A7C15ull) >> m_shift);
    }
    size_t next(size_t i) const { return (i + 1) & (m_entries.size() - 1); }

    void grow() {
        std::vector<Entry> old(m_entries.size() * 2);
        old.swap(m_entries);
        --m_shift;
        m_size = 0;
        for (const Entry& entry : old)
            if (entry.key) set(entry.key, entry.slot);
    }

    static constexpr int kInitialBits = 6;
    std::vector<Entry> m_entries = std::vector<Entry>(size_t{1} << kInitialBits);  // a power of two long
    int m_shift = 64 - kInitialBits;  // turns the 64-bit hash into an index
    size_t m_size = 0;                // entries in use
};

using ObjectSlots = SlotMap<core::Object>;

}  // namespace tarvix::bridge
