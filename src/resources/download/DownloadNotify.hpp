// DownloadNotify: received and total byte counters shared by a group of loads, for one progress figure.
#pragma once

#include <atomic>
#include <cstdint>
#include <mutex>

#include "platform/core/Object.hpp"
#include "platform/core/Type.hpp"

namespace tarvix::resources {

// BytesReceived changes under the counter's own lock (download threads and the main thread);
// TotalBytes only on the main thread. Both are 64-bit, so large sets do not wrap.
class DownloadNotify final : public core::Object {
    TARVIX_OBJECT(DownloadNotify)

public:
    int64_t BytesReceived() const { return m_bytesReceived.load(std::memory_order_relaxed); }
    int64_t TotalBytes() const { return m_totalBytes.load(std::memory_order_relaxed); }

    // Adds to the received bytes under the lock; a negative amount takes back what a failed attempt counted.
    void AddDownloadBytes(int64_t bytes);
    // Main thread only.
    void AddTotalBytes(int64_t bytes) { m_totalBytes.fetch_add(bytes, std::memory_order_relaxed); }

    // The counter's lock, taken inside a download request's own lock, never the reverse.
    std::mutex& SyncRoot() { return m_syncRoot; }

private:
    std::mutex m_syncRoot;
    std::atomic<int64_t> m_bytesReceived{0};  // bytes reported by every phase so far
    std::atomic<int64_t> m_totalBytes{0};     // bytes all phases will report
};

}  // namespace tarvix::resources
