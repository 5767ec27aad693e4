// PoolSlotIndex: its choice matches a scan of the slots from the highest index down, over long
// random runs of takes, refills and stale entries.
#include <gtest/gtest.h>

#include <random>
#include <vector>

#include "resources/buffer/PoolSlotIndex.hpp"

namespace tarvix::resources {
namespace {

constexpr int32_t kGoodFitSlack = 33;

// The reference choice: the first slot from the top with slack below the good fit, else the
// smallest slack, the higher index on a tie.
int32_t scan(const std::vector<ByteArrayRef>& slots, int32_t size) {
    int32_t chosen = -1, chosenSlack = 0;
    for (int32_t i = static_cast<int32_t>(slots.size()) - 1; i >= 0; --i) {
        if (!slots[i]) continue;
        const int32_t slack = slots[i]->Length() - size;
        if (slack < 0) continue;
        if (slack < kGoodFitSlack) return i;
        if (chosen < 0 || slack < chosenSlack) chosen = i, chosenSlack = slack;
    }
    return chosen;
}

TEST(PoolSlotIndex, ChoosesWhatTheScanChooses) {
    struct Case {
        const char* name;
        int32_t slots;
        int32_t lengthStep;  // array lengths are multiples of this
        int32_t rebuildEvery;
    };
    for (const Case& c : {Case{"rounded lengths", 300, 32, 0}, Case{"any length", 300, 1, 0},
                          Case{"few slots", 4, 32, 0}, Case{"rebuilt now and then", 200, 1, 97}}) {
        SCOPED_TRACE(c.name);
        std::mt19937 random(7);
        auto length = [&] {
            return static_cast<int32_t>(random() % (PoolSlotIndex::Lengths / c.lengthStep)) * c.lengthStep;
        };
        std::vector<ByteArrayRef> slots(static_cast<size_t>(c.slots));
        PoolSlotIndex index;
        for (int32_t round = 1; round <= 20000; ++round) {
            const int32_t slot = static_cast<int32_t>(random() % slots.size());
            switch (random() % 4) {
                case 0:  // fill an empty slot
                    if (slots[slot]) break;
                    slots[slot] = core::MakeRef<ByteArrayData>(length());
                    index.Add(slot, slots[slot]->Length());
                    break;
                case 1:  // empty a slot or refill it with another length: its old entry goes stale
                    slots[slot] = random() % 2 ? nullptr : core::MakeRef<ByteArrayData>(length());
                    if (slots[slot]) index.Add(slot, slots[slot]->Length());
                    break;
                default: {
                    const int32_t size = static_cast<int32_t>(random() % 481);
                    const int32_t expected = scan(slots, size);
                    ASSERT_EQ(index.Take(slots, size, kGoodFitSlack), expected) << round;
                    if (expected >= 0) slots[expected] = nullptr;
                    break;
                }
            }
            if (c.rebuildEvery != 0 && round % c.rebuildEvery == 0) index.Rebuild(slots);
        }
    }
}

}  // namespace
}  // namespace tarvix::resources
