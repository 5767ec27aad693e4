// CountingSemaphore: a semaphore with a maximum count whose overflow is an error, not undefined.
#pragma once

#include <condition_variable>
#include <cstdint>
#include <mutex>

namespace tarvix::shell {

class CountingSemaphore {
public:
    CountingSemaphore(int32_t initial, int32_t maximum) : m_count(initial), m_maximum(maximum) {}

    // Adds `count` permits; fails with an invalid operation, changing nothing, when that would pass
    // the maximum.
    void Release(int32_t count = 1);
    // Takes one permit, waiting for it.
    void Wait();

private:
    std::mutex m_lock;                // guards m_count
    std::condition_variable m_ready;  // signalled on every release
    int32_t m_count;                  // free permits
    const int32_t m_maximum;          // most permits ever free at once
};

}  // namespace tarvix::shell
