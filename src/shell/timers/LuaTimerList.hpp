// LuaTimerList: one per-frame list of script entries, with removal marks found by id and the sweep.
#pragma once

#include <cstddef>
#include <cstdint>
#include <unordered_map>
#include <vector>

#include "shell/timers/TimerInfo.hpp"

namespace tarvix::shell {

// Entries stay in order of addition and are reached by index, so a walk may append to the list.
// Marking and sweeping cost no more than the entries they touch plus, once after each sweep that
// removed something, one rebuild of the id index. Main thread only.
class LuaTimerList {
public:
    void Add(LuaTimerInfo entry);
    // Marks the last entry with the id, also when it is marked already; nothing when none has it.
    void Mark(int32_t nUniqueId);
    // Removes every marked entry, keeping the order of the others, and disposes its handle.
    void Sweep();

    size_t size() const { return m_entries.size(); }
    LuaTimerInfo& operator[](size_t index) { return m_entries[index]; }

private:
    void rebuildIndex();

    std::vector<LuaTimerInfo> m_entries;             // in order of addition
    std::unordered_map<int32_t, size_t> m_lastById;  // index of the last entry of each id
    bool m_indexStale = false;                       // entries moved since m_lastById was built
};

}  // namespace tarvix::shell
