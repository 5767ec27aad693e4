/*
 * Adds signed byte amounts to a shared counter under its own lock, while readers load the atomic
 * without locking.
 */
#include "resources/download/DownloadNotify.hpp"

#include "platform/core/Type.hpp"

namespace tarvix::resources {

TARVIX_DEFINE_TYPE(DownloadNotify, "Tarvix.DownloadNotify", core::Object)

void DownloadNotify::AddDownloadBytes(int64_t bytes) {
    std::lock_guard lock(m_syncRoot);
    m_bytesReceived.fetch_add(bytes, std::memory_order_relaxed);
}

}  // namespace tarvix::resources
