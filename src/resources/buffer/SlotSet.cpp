// SlotSet: a bit per slot under a summary tree of 64-bit words.
#include "resources/buffer/SlotSet.hpp"

#include <algorithm>
#include <bit>
#include <cstddef>

namespace tarvix::resources {
namespace {

constexpr uint64_t bit(uint32_t index) { return uint64_t{1} << (index % 64); }

}  // namespace

// Sets the slot's bit, then climbs only while the word was empty before. Slot 130 sets bit 2 of
// levels[0][2]; if that word was 0, index becomes 2 and bit 2 is set one level up.
void SlotSet::Insert(int32_t slot) {
    if (slot < 0) return;
    if (levels.empty() || static_cast<std::size_t>(slot / 64) >= levels[0].size()) grow(slot);
    auto index = static_cast<uint32_t>(slot);
    for (std::vector<uint64_t>& level : levels) {
        uint64_t& word = level[index / 64];
        const bool wasEmpty = word == 0;
        word |= bit(index);
        if (!wasEmpty) return;  // the levels above already count this word
        index /= 64;
    }
}

void SlotSet::Erase(int32_t slot) {
    if (slot < 0 || levels.empty() || static_cast<std::size_t>(slot / 64) >= levels[0].size()) return;
    auto index = static_cast<uint32_t>(slot);
    for (std::vector<uint64_t>& level : levels) {
        uint64_t& word = level[index / 64];
        word &= ~bit(index);
        // A word with members left must keep its bit in the level above, so the climb stops.
        if (word != 0) return;
        index /= 64;
    }
}

int32_t SlotSet::Highest() const {
    if (Empty()) return -1;
    uint32_t index = 0;
    // Each word reached is non-zero because the set is not empty. With two levels and 130 highest,
    // the top word has 61 leading zeros and gives 2, then 2 * 64 + 2 gives 130.
    for (auto level = levels.rbegin(); level != levels.rend(); ++level)
        index = index * 64 + 63 - static_cast<uint32_t>(std::countl_zero((*level)[index]));
    return static_cast<int32_t>(index);
}

void SlotSet::grow(int32_t slot) {
    std::vector<uint64_t> members = levels.empty() ? std::vector<uint64_t>{} : std::move(levels[0]);
    // At least doubling makes regrowth rare, and resize zero-fills the new words. From 1 word,
    // slot 1000 needs word 15, so 16 words result.
    members.resize(std::max(members.size() * 2, static_cast<std::size_t>(slot / 64) + 1));
    levels.clear();
    levels.push_back(std::move(members));
    // Each level above summarises the one below until one word is left.
    while (levels.back().size() > 1) {
        const std::vector<uint64_t>& below = levels.back();
        std::vector<uint64_t> above((below.size() + 63) / 64);
        for (std::size_t i = 0; i < below.size(); ++i)
            if (below[i] != 0) above[i / 64] |= bit(static_cast<uint32_t>(i));
        levels.push_back(std::move(above));
    }
}

}  // namespace tarvix::resources
