// TSObjectPool: a locked FIFO pool that can allocate when empty; also a queue between threads.
#pragma once

#include <atomic>
#include <cstdint>
#include <deque>
#include <mutex>

#include "platform/core/Object.hpp"

namespace tarvix::shell {

// Every queue change happens under the pool's own lock, held for that one operation only (never
// over an allocation). Count is an atomic snapshot that may be stale on other threads: a caller
// that must not miss an entry calls Get until it yields null.
template <class T>
class TSObjectPool {
public:
    explicit TSObjectPool(bool autoAlloc) : m_allocWhenEmpty(autoAlloc) {}

    // The oldest entry; when the queue is empty or its oldest entry is null, a new T with allocation
    // on, else null.
    core::Ref<T> Get() {
        core::Ref<T> entry;
        {
            std::lock_guard lock(m_lockObject);
            if (!m_objectQueue.empty()) {
                entry = std::move(m_objectQueue.front());
                m_objectQueue.pop_front();
                m_count.store(static_cast<int32_t>(m_objectQueue.size()), std::memory_order_release);
            }
        }
        if (entry) return entry;
        if constexpr (std::is_default_constructible_v<T>)
            if (allocWhenEmpty()) return core::MakeRef<T>();
        return nullptr;
    }

    // Appends without any check (null and repeats are accepted).
    void Put(core::Ref<T> obj) {
        std::lock_guard lock(m_lockObject);
        m_objectQueue.push_back(std::move(obj));
        m_count.store(static_cast<int32_t>(m_objectQueue.size()), std::memory_order_release);
    }

    int32_t Count() const { return m_count.load(std::memory_order_acquire); }

    // Drops every entry; disposes nothing.
    void Clear() {
        std::deque<core::Ref<T>> dropped;
        std::lock_guard lock(m_lockObject);
        dropped.swap(m_objectQueue);
        m_count.store(0, std::memory_order_release);
    }

    bool allocWhenEmpty() const { return m_allocWhenEmpty.load(std::memory_order_acquire); }
    void setAllocWhenEmpty(bool value) { m_allocWhenEmpty.store(value, std::memory_order_release); }

private:
    std::mutex m_lockObject;                 // the pool's own lock
    std::deque<core::Ref<T>> m_objectQueue;  // oldest first; null entries allowed
    std::atomic<int32_t> m_count{0};         // the queue's size after the last change
    std::atomic<bool> m_allocWhenEmpty;      // Get makes a new T when empty
};

}  // namespace tarvix::shell
