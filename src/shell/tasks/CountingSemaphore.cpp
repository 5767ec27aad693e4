// CountingSemaphore: release and wait.
#include "shell/tasks/CountingSemaphore.hpp"

#include <string>

#include "platform/core/Exception.hpp"

namespace tarvix::shell {

// Keeps the permit count between zero and the maximum under one lock; Release adds permits and
// wakes waiters after unlocking, and Wait sleeps until it can take one.
void CountingSemaphore::Release(int32_t count) {
    {
        std::lock_guard lock(m_lock);
        // Subtracting avoids overflow in m_count + count. With 250 of 255 free, adding 6 fails
        // because 250 > 249.
        if (count < 0 || m_count > m_maximum - count)
            throw core::Exception(core::ExceptionKind::InvalidOperation,
                                  "Adding the specified count to the semaphore would cause it to exceed its "
                                  "maximum count of " +
                                      std::to_string(m_maximum) + ".");
        m_count += count;
    }
    if (count == 1)
        m_ready.notify_one();
    else
        m_ready.notify_all();
}

void CountingSemaphore::Wait() {
    std::unique_lock lock(m_lock);
    m_ready.wait(lock, [this] { return m_count > 0; });
    --m_count;
}

}  // namespace tarvix::shell
