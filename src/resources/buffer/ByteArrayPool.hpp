// ByteArrayPool: the connection's pool of small byte arrays for received packet bodies.
#pragma once

#include <chrono>
#include <cstdint>
#include <mutex>
#include <vector>

#include "resources/buffer/ByteBuffer.hpp"
#include "resources/buffer/PoolSlotIndex.hpp"

namespace tarvix::resources {

// Get, SubmitFree and FreeCacheMemorys run on the network thread only; Put on any thread.
class ByteArrayPool {
public:
    // Arrays of this length or longer are never pooled.
    static constexpr int32_t NoCacheSize = 512;
    // Slack below this is taken at once by Get.
    static constexpr int32_t GoodFitSlack = 33;
    // The trim keeps at most this many cached bytes.
    static constexpr int64_t MaxCachedBytes = 1048576;
    static constexpr std::chrono::seconds TrimPeriod{10};

    // An array of at least `size` bytes; the choice costs the same whatever the slot count.
    ByteArrayRef Get(int32_t size);
    // Hands an array back; it is filed by the next SubmitFree.
    void Put(ByteArrayRef bytes);
    // Files the handed-back arrays into their slots and trims at most every TrimPeriod.
    void SubmitFree();
    // Empties slots from the lowest index up while more than MaxCachedBytes are cached.
    void FreeCacheMemorys();

    int32_t SlotCount() const { return static_cast<int32_t>(m_List.size()); }
    int64_t CachedBytes() const;

private:
    std::vector<ByteArrayRef> m_List;                            // slots: empty or one cached array
    std::vector<int32_t> m_EmptyIdxList;                         // indices of empty slots, used as a stack
    std::mutex m_FreeLock;                                       // guards the two free lists
    std::vector<ByteArrayRef> m_FreeAppendList;                  // handed back since the last submit
    std::vector<ByteArrayRef> m_FreeBackList;                    // the batch being filed back
    std::vector<int32_t> m_CheckMemTempList;                     // occupied slot indices for the trim
    std::chrono::steady_clock::time_point m_NextCheckMemTime{};  // the first submit trims at once
    PoolSlotIndex m_SlotIndex;                                   // the occupied slots by array length
};

}  // namespace tarvix::resources
