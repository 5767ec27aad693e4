// ByteArrayPool: best-fit reuse of small arrays through a length index, a locked return path and a periodic
// trim.
#include "resources/buffer/ByteArrayPool.hpp"

#include "platform/engine/EngineLog.hpp"

namespace tarvix::resources {
namespace {

// Recycles small byte arrays by moving them through slots that are either empty or hold one cached
// array. Get takes a cached array out, or makes a new one with its length rounded up to a multiple
// of 32, and leaves an empty slot behind for its return. Put only queues an array under the lock;
// SubmitFree later files the queue into empty slots, which is when Get can find the arrays again.
int32_t roundUpTo32(int32_t size) { return (size + 31) / 32 * 32; }

}  // namespace

ByteArrayRef ByteArrayPool::Get(int32_t size) {
    size = std::max(size, 0);
    // 33 becomes 64 and is pooled; 481 becomes 512, which Put refuses, so it must not reserve a
    // slot that would stay empty.
    const int32_t rounded = roundUpTo32(size);
    // Decided on the rounded size: an array that Put would refuse never gets a slot.
    if (size >= NoCacheSize || rounded >= NoCacheSize) return core::MakeRef<ByteArrayData>(rounded);

    const int32_t chosen = m_SlotIndex.Take(m_List, size, GoodFitSlack);
    if (chosen >= 0) {
        ByteArrayRef bytes = std::move(m_List[chosen]);
        m_List[chosen] = nullptr;
        m_EmptyIdxList.push_back(chosen);
        return bytes;
    }
    m_EmptyIdxList.push_back(static_cast<int32_t>(m_List.size()));
    m_List.emplace_back();
    return core::MakeRef<ByteArrayData>(rounded);
}

void ByteArrayPool::Put(ByteArrayRef bytes) {
    if (!bytes || bytes->Length() >= NoCacheSize) return;
    std::lock_guard lock(m_FreeLock);
    m_FreeAppendList.push_back(std::move(bytes));
}

void ByteArrayPool::SubmitFree() {
    {
        std::lock_guard lock(m_FreeLock);
        // The back list was emptied by the previous submit, so the swap leaves an empty queue and
        // the filing below runs without the lock.
        m_FreeAppendList.swap(m_FreeBackList);
        m_FreeAppendList.clear();
    }
    for (auto it = m_FreeBackList.rbegin(); it != m_FreeBackList.rend(); ++it) {
        if (m_EmptyIdxList.empty() || m_EmptyIdxList.back() < 0) {
            engine::EngineLog::LogAssertion("ByteArrayPool Internal Error 211");
            continue;
        }
        const int32_t index = m_EmptyIdxList.back();
        m_EmptyIdxList.pop_back();
        if (m_List[index]) engine::EngineLog::LogAssertion("ByteArrayPool Internal Error 201");
        m_List[index] = std::move(*it);
        m_SlotIndex.Add(index, m_List[index]->Length());
    }
    m_FreeBackList.clear();

    const auto now = std::chrono::steady_clock::now();
    if (now >= m_NextCheckMemTime) {
        m_NextCheckMemTime = now + TrimPeriod;
        FreeCacheMemorys();
    }
}

void ByteArrayPool::FreeCacheMemorys() {
    m_CheckMemTempList.clear();
    int64_t total = 0;
    bool trimmed = false;
    // Walking down puts the lowest index at the back of the list, where the trim takes it first.
    for (int32_t i = static_cast<int32_t>(m_List.size()) - 1; i >= 0; --i) {
        if (!m_List[i]) continue;
        m_CheckMemTempList.push_back(i);
        total += m_List[i]->Length();
    }
    while (total > MaxCachedBytes && !m_CheckMemTempList.empty()) {
        const int32_t index = m_CheckMemTempList.back();
        m_CheckMemTempList.pop_back();
        total -= m_List[index]->Length();
        m_List[index] = nullptr;
        m_EmptyIdxList.push_back(index);
        trimmed = true;
    }
    // The index still lists the slots just emptied; rebuilding drops those entries in one go.
    if (trimmed) m_SlotIndex.Rebuild(m_List);
}

int64_t ByteArrayPool::CachedBytes() const {
    int64_t total = 0;
    for (const auto& bytes : m_List) total += bytes ? bytes->Length() : 0;
    return total;
}

}  // namespace tarvix::resources
