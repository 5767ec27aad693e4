// NameSlots: an index from names to positions in a table that holds the names, by open addressing
// with each name's hash kept beside its position, so that a probe compares names only where the
// hashes agree and a name is never copied into the index.
#pragma once

#include <cstdint>
#include <cstring>
#include <functional>
#include <string_view>
#include <vector>

namespace tarvix::resources {

class NameSlots {
public:
    static constexpr std::uint32_t npos = UINT32_MAX;

    static std::uint64_t Hash(std::string_view name) {
        if (name.size() != 32) return Mix(std::hash<std::string_view>{}(name));
        std::uint64_t w[4];  // the 32 bytes of an MD5 name, every resource name's form
        std::memcpy(w, name.data(), sizeof w);
        return Mix(w[0] * 0x9e3779b97f4a7c15ull ^ (w[1] + 0xc2b2ae3d27d4eb4full) * 0x165667b19e3779f9ull ^
                   (w[2] ^ w[3] * 0x27d4eb2f165667c5ull) * 0x85ebca77c2b2ae63ull);
    }

    // Empties the index, with room for `count` names before it grows.
    void Reset(std::size_t count) {
        std::size_t capacity = 16;
        while (capacity < count * 2) capacity *= 2;
        slots.assign(capacity, Slot{});
        used = 0;
    }
    std::size_t Size() const noexcept { return used; }
    void Prefetch(std::uint64_t hash) const { __builtin_prefetch(&slots[hash & (slots.size() - 1)]); }

    // The position held for `name` (hash `hash`), or npos; `nameOf(position)` is a held name.
    template <typename NameOf>
    std::uint32_t Find(std::string_view name, std::uint64_t hash, const NameOf& nameOf) const {
        if (slots.empty()) return npos;
        const Slot& slot = slots[SlotOf(name, hash, nameOf)];
        return slot.position ? slot.position - 1 : npos;
    }

    // Holds `position` for `name`, in place of the position held for it, which it returns (npos
    // for a new name).
    template <typename NameOf>
    std::uint32_t Put(std::string_view name, std::uint64_t hash, std::uint32_t position,
                      const NameOf& nameOf) {
        if (slots.empty() || (used + 1) * 2 > slots.size()) Grow(nameOf);
        Slot& slot = slots[SlotOf(name, hash, nameOf)];
        const std::uint32_t replaced = slot.position ? slot.position - 1 : npos;
        if (!slot.position) ++used;
        slot = {std::uint32_t(hash >> 32), position + 1};
        return replaced;
    }

private:
    struct Slot {
        std::uint32_t hash = 0;      // high half of the name's hash
        std::uint32_t position = 0;  // position + 1; 0 for a free slot
    };

    static std::uint64_t Mix(std::uint64_t h) {
        h ^= h >> 33;
        h *= 0xff51afd7ed558ccdull;
        h ^= h >> 33;
        return h;
    }

    // The slot holding `name`, or the free slot where it belongs.
    template <typename NameOf>
    std::size_t SlotOf(std::string_view name, std::uint64_t hash, const NameOf& nameOf) const {
        const std::size_t mask = slots.size() - 1;
        const std::uint32_t high = std::uint32_t(hash >> 32);
        std::size_t i = hash & mask;
        while (slots[i].position && (slots[i].hash != high || nameOf(slots[i].position - 1) != name))
            i = (i + 1) & mask;
        return i;
    }

    template <typename NameOf>
    void Grow(const NameOf& nameOf) {
        std::vector<Slot> old = std::move(slots);
        Reset(old.size());  // twice the slots: Reset keeps twice as many as asked for
        for (const Slot& slot : old) {
            if (!slot.position) continue;
            const std::string_view name = nameOf(slot.position - 1);
            slots[SlotOf(name, Hash(name), nameOf)] = slot;
            ++used;
        }
    }

    std::vector<Slot> slots;  // a power-of-two number, at most half of them used
    std::size_t used = 0;     // slots holding a position
};

}  // namespace tarvix::resources
