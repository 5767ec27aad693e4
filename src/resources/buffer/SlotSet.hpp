// SlotSet: a set of slot indices that finds its highest member in one word step per level.
#pragma once

#include <cstdint>
#include <vector>

namespace tarvix::resources {

class SlotSet {
public:
    void Insert(int32_t slot);
    void Erase(int32_t slot);
    // The highest member; -1 when the set is empty.
    int32_t Highest() const;
    bool Empty() const { return levels.empty() || levels.back()[0] == 0; }
    void Clear() { levels.clear(); }

private:
    // Makes room for `slot`, keeping the members.
    void grow(int32_t slot);

    // levels[0] holds a bit per slot; each level above a bit per non-zero word of the one below;
    // the last level is one word.
    std::vector<std::vector<uint64_t>> levels;
};

}  // namespace tarvix::resources
