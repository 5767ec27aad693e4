// DestroyQueue: engine objects waiting for their Destroy to take effect.
#pragma once

#include <unordered_set>
#include <vector>

#include "platform/core/Object.hpp"

namespace tarvix::engine {
class EngineObject;
}

namespace tarvix::engine::detail {

class DestroyQueue {
public:
    static DestroyQueue& Instance();

    // Due at the end of the first frame whose scaled time reaches `dueTime`; an object already queued
    // keeps its earlier time.
    void Add(EngineObject& object, double dueTime);
    // Destroys every object that is due, including those queued while this runs.
    void DestroyDue(double now);
    void Clear();

private:
    struct Pending {
        core::Ref<EngineObject> object;  // kept alive until destroyed
        double dueTime;                  // scaled seconds
    };
    std::vector<Pending> m_pending;                    // in request order
    std::unordered_set<const EngineObject*> m_queued;  // objects in m_pending
};

}  // namespace tarvix::engine::detail
