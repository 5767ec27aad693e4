// BufferPool: a locked pool of reusable arrays, taken by first fit.
#pragma once

#include <cstdint>
#include <mutex>
#include <vector>

namespace tarvix::voice {

// Taking walks the pool from its oldest entry and takes the first array at least `length` long; when
// none is, the oldest entry is dropped and a new array of exactly `length` made. Returning appends the
// array as the newest entry; nothing is allocated then once the pool has held that many arrays. Any thread;
// the pool's lock is held for one list operation only.
template <class T>
class BufferPool {
public:
    std::vector<T> Alloc(size_t length) {
        {
            std::lock_guard guard(m_lock);
            for (auto it = m_buffers.begin(); it != m_buffers.end(); ++it) {
                if (it->size() < length) continue;
                std::vector<T> found = std::move(*it);
                m_buffers.erase(it);
                return found;
            }
            if (!m_buffers.empty()) m_buffers.erase(m_buffers.begin());
        }
        return std::vector<T>(length);
    }

    void Free(std::vector<T> buffer) {
        if (buffer.empty()) return;
        std::lock_guard guard(m_lock);
        m_buffers.push_back(std::move(buffer));
    }

    // The lengths held, oldest first (tests).
    std::vector<size_t> Lengths() const {
        std::lock_guard guard(m_lock);
        std::vector<size_t> lengths;
        for (const std::vector<T>& buffer : m_buffers) lengths.push_back(buffer.size());
        return lengths;
    }

private:
    mutable std::mutex m_lock;              // guards m_buffers
    std::vector<std::vector<T>> m_buffers;  // oldest first; its capacity stays once grown
};

}  // namespace tarvix::voice
