// PoolSlotIndex: per-length slot sets and a bit set of the lengths present.
#include "resources/buffer/PoolSlotIndex.hpp"

#include <algorithm>
#include <bit>

namespace tarvix::resources {

// Finds a cached array of suitable length without walking the pool's slots. Each length has its
// own set of slots, and a bit map records which lengths have a non-empty set, so a search jumps
// from one listed length to the next. The pool may change a slot without telling the index, so
// entries are checked against the real slots when a search meets them.
void PoolSlotIndex::Add(int32_t slot, int32_t length) {
    if (slot < 0 || length < 0 || length >= Lengths) return;
    bySize[length].Insert(slot);
    listed[length / 64] |= uint64_t{1} << (length % 64);
}

int32_t PoolSlotIndex::Take(const std::vector<ByteArrayRef>& slots, int32_t size, int32_t goodFitSlack) {
    size = std::max(size, 0);
    if (size >= Lengths) return -1;
    // A close fit anywhere beats every wider one; among close fits the scan meets the highest first.
    int32_t closeLength = -1, closeSlot = -1;
    // Size 40 with slack 33 looks at lengths 40 to 72, and the highest slot index among them wins,
    // not the tightest fit.
    for (int32_t length = nextListed(size); length < size + goodFitSlack && length < Lengths;
         length = nextListed(length + 1)) {
        const int32_t slot = highest(slots, length);
        if (slot > closeSlot) closeSlot = slot, closeLength = length;
    }
    if (closeSlot >= 0) {
        remove(closeLength, closeSlot);
        return closeSlot;
    }
    // Lengths now rise from the first one past the close range, so the first live slot has the
    // smallest slack.
    for (int32_t length = nextListed(size + goodFitSlack); length < Lengths;
         length = nextListed(length + 1)) {
        const int32_t slot = highest(slots, length);
        if (slot < 0) continue;
        remove(length, slot);
        return slot;
    }
    return -1;
}

void PoolSlotIndex::Rebuild(const std::vector<ByteArrayRef>& slots) {
    for (SlotSet& set : bySize) set.Clear();
    listed.fill(0);
    for (int32_t slot = 0; slot < static_cast<int32_t>(slots.size()); ++slot)
        if (slots[slot]) Add(slot, slots[slot]->Length());
}

int32_t PoolSlotIndex::highest(const std::vector<ByteArrayRef>& slots, int32_t length) {
    // Each pass returns or removes the entry it looked at, so the loop ends.
    for (int32_t slot = bySize[length].Highest(); slot >= 0; slot = bySize[length].Highest()) {
        const bool live =
            slot < static_cast<int32_t>(slots.size()) && slots[slot] && slots[slot]->Length() == length;
        if (live) return slot;
        remove(length, slot);
    }
    return -1;
}

void PoolSlotIndex::remove(int32_t length, int32_t slot) {
    bySize[length].Erase(slot);
    if (bySize[length].Empty()) listed[length / 64] &= ~(uint64_t{1} << (length % 64));
}

int32_t PoolSlotIndex::nextListed(int32_t length) const {
    for (int32_t word = length / 64; length < Lengths; ++word, length = word * 64) {
        // From length 70 with 96 listed, bit 32 of word 1 shifts down to 26, and 70 + 26 gives 96.
        const uint64_t bits = listed[word] >> (length % 64);
        if (bits != 0) return length + std::countr_zero(bits);
    }
    return Lengths;
}

}  // namespace tarvix::resources
