/*
 * Delays the destruction of engine objects until their due time. Add keeps one entry per object,
 * with the set answering quickly whether it is queued. DestroyDue takes out what is due and
 * destroys it in request order.
 */
#include "platform/engine/detail/DestroyQueue.hpp"

#include <algorithm>

#include "platform/engine/EngineObject.hpp"
#include "platform/engine/detail/SecondsWait.hpp"

namespace tarvix::engine::detail {

DestroyQueue& DestroyQueue::Instance() {
    static DestroyQueue* queue = new DestroyQueue();  // immortal: engine objects outlive static teardown
    return *queue;
}

void DestroyQueue::Add(EngineObject& object, double dueTime) {
    if (!m_queued.insert(&object).second) {
        auto queued = std::find_if(m_pending.begin(), m_pending.end(),
                                   [&](const Pending& pending) { return pending.object.get() == &object; });
        queued->dueTime = std::min(queued->dueTime, dueTime);
        return;
    }
    m_pending.push_back({core::Ref<EngineObject>(&object), dueTime});
}

void DestroyQueue::DestroyDue(double now) {
    // Repeats until a pass finds nothing due, since destroying one object may queue others.
    for (;;) {
        auto firstDue =
            std::stable_partition(m_pending.begin(), m_pending.end(),
                                  [&](const Pending& pending) { return !IsDue(now, pending.dueTime); });
        if (firstDue == m_pending.end()) return;
        std::vector<core::Ref<EngineObject>> due;
        for (auto it = firstDue; it != m_pending.end(); ++it) {
            // Forgotten before the destruction starts, so a request made meanwhile becomes a new
            // entry instead of searching for one already removed.
            m_queued.erase(it->object.get());
            due.push_back(std::move(it->object));
        }
        m_pending.erase(firstDue, m_pending.end());
        for (const core::Ref<EngineObject>& object : due) EngineObject::DestroyImmediate(object.get());
    }
}

void DestroyQueue::Clear() {
    m_pending.clear();
    m_queued.clear();
}

}  // namespace tarvix::engine::detail
