// PoolSlotIndex: a byte-array pool's occupied slots grouped by array length, for a best fit that
// does not walk the slots.
#pragma once

#include <array>
#include <cstdint>
#include <vector>

#include "resources/buffer/ByteBuffer.hpp"
#include "resources/buffer/SlotSet.hpp"

namespace tarvix::resources {

// Slots are listed by the length of the array they held when added. An entry whose slot has since
// been emptied or refilled with another length is stale and dropped when it is met. Every step
// costs a few word operations, whatever the slot count.
class PoolSlotIndex {
public:
    // Lengths below this are indexed (the pool caches nothing longer).
    static constexpr int32_t Lengths = 512;

    // Lists `slot`, which holds an array of `length` bytes.
    void Add(int32_t slot, int32_t length);
    // The slot a scan from the highest index down would choose for `size` bytes: the first holding
    // an array with slack below `goodFitSlack`, else the one with the smallest slack (the higher
    // index on equal slack). -1 when no array is long enough. The chosen slot leaves the index.
    int32_t Take(const std::vector<ByteArrayRef>& slots, int32_t size, int32_t goodFitSlack);
    // Lists exactly the occupied slots of `slots`.
    void Rebuild(const std::vector<ByteArrayRef>& slots);

private:
    // The highest live slot listed for `length`, dropping stale entries met on the way; -1 for none.
    int32_t highest(const std::vector<ByteArrayRef>& slots, int32_t length);
    void remove(int32_t length, int32_t slot);
    // The smallest listed length from `length` up; Lengths for none.
    int32_t nextListed(int32_t length) const;

    std::array<SlotSet, Lengths> bySize;          // per length: the slots listed
    std::array<uint64_t, Lengths / 64> listed{};  // bit per length: its set is not empty
};

}  // namespace tarvix::resources
