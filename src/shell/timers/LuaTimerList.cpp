// LuaTimerList: the id index and the order-keeping sweep.
#include "shell/timers/LuaTimerList.hpp"

#include <utility>

namespace tarvix::shell {

// Keeps script entries in order beside a map from id to last position, which Add extends until a
// sweep shifts entries; the next Mark then rebuilds it once.
void LuaTimerList::Add(LuaTimerInfo entry) {
    if (!m_indexStale) m_lastById[entry.nUniqueId] = m_entries.size();
    m_entries.push_back(std::move(entry));
}

void LuaTimerList::Mark(int32_t nUniqueId) {
    if (m_indexStale) rebuildIndex();
    if (auto found = m_lastById.find(nUniqueId); found != m_lastById.end())
        m_entries[found->second].delete_ = true;
}

void LuaTimerList::Sweep() {
    size_t kept = 0;
    for (size_t i = 0; i < m_entries.size(); ++i) {
        LuaTimerInfo& entry = m_entries[i];
        if (entry.delete_) {
            if (entry.fTimerUpdate) entry.fTimerUpdate->Dispose();
            continue;
        }
        // Survivors slide down over removed slots: with only entry 1 of three marked, entry 2
        // moves to slot 1 and kept ends at 2. An entry already in place is not moved onto itself.
        if (kept != i) m_entries[kept] = std::move(entry);
        ++kept;
    }
    if (kept == m_entries.size()) return;
    m_entries.erase(m_entries.begin() + static_cast<std::ptrdiff_t>(kept), m_entries.end());
    m_indexStale = true;
}

void LuaTimerList::rebuildIndex() {
    m_lastById.clear();
    // Ascending order lets a later duplicate id overwrite an earlier one, as in Add.
    for (size_t i = 0; i < m_entries.size(); ++i) m_lastById[m_entries[i].nUniqueId] = i;
    m_indexStale = false;
}

}  // namespace tarvix::shell
