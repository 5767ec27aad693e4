// BehaviourList: the script behaviours that the frame loop calls, in the order they were added.
#pragma once

#include <functional>
#include <vector>

#include "platform/core/Object.hpp"

namespace tarvix::engine {
class ScriptBehaviour;
}

namespace tarvix::engine::detail {

class BehaviourList {
public:
    static BehaviourList& Instance();

    void Add(ScriptBehaviour& behaviour);
    // Start for every live behaviour that has not started yet.
    void RunStarts();
    void RunUpdates();
    void RunLateUpdates();
    // Every behaviour that is not destroyed.
    void ForEachAlive(const std::function<void(ScriptBehaviour&)>& call);
    // A behaviour is being destroyed: the next Compact drops it.
    void NoteDestroyed() { m_hasDestroyed = true; }
    // Drops destroyed behaviours.
    void Compact();
    void Clear();

private:
    std::vector<core::Ref<ScriptBehaviour>> m_behaviours;  // every attached behaviour
    std::vector<core::Ref<ScriptBehaviour>> m_unstarted;   // those whose Start has not run
    bool m_hasDestroyed = false;                           // a behaviour went since the last Compact
};

}  // namespace tarvix::engine::detail
