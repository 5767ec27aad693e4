// SlotSet: the highest member across the word and level boundaries of its summary tree.
#include <gtest/gtest.h>

#include <set>
#include <vector>

#include "resources/buffer/SlotSet.hpp"

namespace tarvix::resources {
namespace {

// The steps cross between powers of 64: 63 and 64, 4095 and 4096, 262143 and 262144 are the last
// slot of one range and the first of the next. Erasing works downwards too: once 262143 and then
// 4095 go, the highest member must fall to 64.
TEST(SlotSet, TheHighestMemberAcrossLevelBoundaries) {
    struct Step {
        bool insert;
        int32_t slot;
    };
    const std::vector<Step> steps = {
        {true, 0},       {true, 63},      {true, 64},     {true, 4095},    {true, 4096},    {true, 262144},
        {true, 262143},  {false, 262144}, {false, 4096},  {true, 5},       {false, 262143}, {false, 4095},
        {false, 64},     {false, 63},     {true, 300000}, {false, 300000}, {false, 5},      {false, 0},
        {false, 123456}, {true, 70},      {true, 70},     {false, 70},
    };
    // A std::set receives the same steps as a reference, and -1 stands for an empty set. Slot
    // 123456 is erased without having been inserted, and 70 is inserted twice yet must be gone
    // after one erase.
    SlotSet set;
    std::set<int32_t> members;
    EXPECT_EQ(set.Highest(), -1);
    for (const Step& step : steps) {
        SCOPED_TRACE((step.insert ? "insert " : "erase ") + std::to_string(step.slot));
        if (step.insert) {
            set.Insert(step.slot);
            members.insert(step.slot);
        } else {
            set.Erase(step.slot);
            members.erase(step.slot);
        }
        EXPECT_EQ(set.Highest(), members.empty() ? -1 : *members.rbegin());
        EXPECT_EQ(set.Empty(), members.empty());
    }
}

}  // namespace
}  // namespace tarvix::resources
