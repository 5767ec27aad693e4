// TUSObjectPool: the FIFO pool without a lock, for the main thread.
#pragma once

#include <cstdint>
#include <deque>
#include <type_traits>

#include "platform/core/Object.hpp"

namespace tarvix::shell {

template <class T>
class TUSObjectPool {
public:
    explicit TUSObjectPool(bool autoAlloc) : allocWhenEmpty(autoAlloc) {}

    // As TSObjectPool::Get.
    core::Ref<T> Get() {
        if (!m_objectQueue.empty()) {
            core::Ref<T> entry = std::move(m_objectQueue.front());
            m_objectQueue.pop_front();
            if (entry) return entry;
        }
        if constexpr (std::is_default_constructible_v<T>)
            if (allocWhenEmpty) return core::MakeRef<T>();
        return nullptr;
    }
    void Put(core::Ref<T> obj) { m_objectQueue.push_back(std::move(obj)); }
    int32_t Count() const { return static_cast<int32_t>(m_objectQueue.size()); }

    bool allocWhenEmpty;  // Get makes a new T when empty

private:
    std::deque<core::Ref<T>> m_objectQueue;  // oldest first; null entries allowed
};

}  // namespace tarvix::shell
