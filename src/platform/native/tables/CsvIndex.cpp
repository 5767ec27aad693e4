// CsvIndex: integer key index, a direct table for dense keys, open addressing otherwise.
#include <algorithm>
#include <cstring>
#include <limits>
#include <new>
#include <vector>

#include "platform/native/tables/detail/CsvTableData.hpp"

using namespace tarvix::native::detail;

// Maps integer keys to row numbers for fast look-up by key. CSVI_Create widens the caller's typed
// values to 64 bits, and Build then fills exactly one of two tables, by how closely the keys lie
// together; Find tells from a non-empty dense table which one to search. With duplicate keys the
// last row wins in both. The index keeps its own copy of the keys and does not change after Build.
struct CsvNativeIndex {
    struct Slot {
        std::int64_t key;
        std::int32_t row;  // -1 while the slot is free
    };
    std::int64_t base = 0;            // dense: smallest key
    std::vector<std::int32_t> dense;  // dense: row of key base + i, or -1
    std::vector<Slot> slots;          // sparse: power-of-two table
    std::uint64_t mask = 0;

    static std::uint64_t Hash(std::int64_t key) {
        // The multiplication mixes mostly into the high bits; the shift brings them down to the
        // low bits that the mask keeps.
        std::uint64_t h = std::uint64_t(key) * 0x9E3779B97F4A7C15ull;
        return h ^ (h >> 29);
    }

    void Build(const std::vector<std::int64_t>& keys) {
        if (keys.empty()) return;
        std::int64_t lo = keys[0], hi = keys[0];
        for (std::int64_t k : keys) lo = std::min(lo, k), hi = std::max(hi, k);
        // Unsigned subtraction stays exact even between the smallest and largest 64-bit keys,
        // where a signed one would overflow.
        const std::uint64_t span = std::uint64_t(hi) - std::uint64_t(lo);
        // Keys 5, 7, 6 span 2, below 2 * 3 + 64 = 70, and give a dense table of three; keys 10,
        // 12, 500 span 490 and are hashed.
        if (span < 2 * keys.size() + 64) {
            base = lo;
            dense.assign(std::size_t(span) + 1, -1);
            for (std::size_t row = 0; row < keys.size(); ++row)
                dense[std::size_t(keys[row] - lo)] = int32_t(row);
            return;
        }
        std::size_t capacity = 16;
        while (capacity < keys.size() * 2) capacity *= 2;
        // At least twice as many slots as keys, so a free slot remains to end every probe: 9 keys
        // get 32 slots.
        slots.assign(capacity, Slot{0, -1});
        mask = capacity - 1;
        for (std::size_t row = 0; row < keys.size(); ++row) {
            std::uint64_t i = Hash(keys[row]) & mask;
            while (slots[i].row >= 0 && slots[i].key != keys[row]) i = (i + 1) & mask;
            // Either a free slot or the same key's earlier one, whose row is replaced.
            slots[i] = {keys[row], int32_t(row)};
        }
    }

    int32_t Find(std::int64_t key) const {
        if (!dense.empty()) {
            const std::uint64_t at = std::uint64_t(key) - std::uint64_t(base);
            // The first test refuses keys below base, whose unsigned difference would wrap round.
            return key >= base && at < dense.size() ? dense[std::size_t(at)] : -1;
        }
        if (slots.empty()) return -1;
        for (std::uint64_t i = Hash(key) & mask;; i = (i + 1) & mask) {
            // Nothing is ever removed, so a free slot proves that the key is absent.
            if (slots[i].row < 0) return -1;
            if (slots[i].key == key) return slots[i].row;
        }
    }
};

namespace {

template <class T>
std::vector<std::int64_t> Widen(const void* values, int32_t count) {
    std::vector<std::int64_t> keys(static_cast<std::size_t>(count));
    const auto* bytes = static_cast<const unsigned char*>(values);
    for (int32_t i = 0; i < count; ++i) {
        T v;
        // Copied bytewise, so `values` need not be aligned for T.
        std::memcpy(&v, bytes + std::size_t(i) * sizeof(T), sizeof(T));
        keys[std::size_t(i)] = std::int64_t(v);
    }
    return keys;
}

}  // namespace

extern "C" {

CsvNativeIndex* CSVI_Create(int32_t valueType, const void* values, int32_t rowCount) {
    if (rowCount < 0 || (!values && rowCount > 0)) return nullptr;
    std::vector<std::int64_t> keys;
    switch (valueType) {
        case kInt8:
            keys = Widen<std::int8_t>(values, rowCount);
            break;
        case kUInt8:
            keys = Widen<std::uint8_t>(values, rowCount);
            break;
        case kInt16:
            keys = Widen<std::int16_t>(values, rowCount);
            break;
        case kUInt16:
            keys = Widen<std::uint16_t>(values, rowCount);
            break;
        case kInt32:
            keys = Widen<std::int32_t>(values, rowCount);
            break;
        case kUInt32:
            keys = Widen<std::uint32_t>(values, rowCount);
            break;
        case kInt64:
            keys = Widen<std::int64_t>(values, rowCount);
            break;
        case kUInt64:
            // Values above the signed maximum wrap to negative keys; a look-up must pass the same
            // 64 bits.
            keys = Widen<std::uint64_t>(values, rowCount);
            break;
        default:
            return nullptr;
    }
    auto* index = new (std::nothrow) CsvNativeIndex();
    if (index) index->Build(keys);
    return index;
}

int32_t CSVI_FindIndex(const CsvNativeIndex* index, int64_t key) { return index ? index->Find(key) : -1; }

void CSVI_Destroy(CsvNativeIndex* index) { delete index; }
}
