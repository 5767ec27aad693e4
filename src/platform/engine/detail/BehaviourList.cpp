/*
 * Holds the script behaviours and runs their Start, Update and LateUpdate in the order they were
 * added. A new behaviour sits in both lists, and updates pass over it until RunStarts has marked
 * it started. Destroyed ones stay in the main list until Compact, so indices hold while callbacks
 * run.
 */
#include "platform/engine/detail/BehaviourList.hpp"

#include <algorithm>

#include "platform/engine/ScriptBehaviour.hpp"
#include "platform/engine/detail/CallbackGuard.hpp"

namespace tarvix::engine::detail {

BehaviourList& BehaviourList::Instance() {
    static auto* list = new BehaviourList();  // immortal: holds engine objects past static teardown
    return *list;
}

void BehaviourList::Add(ScriptBehaviour& behaviour) {
    m_behaviours.emplace_back(&behaviour);
    m_unstarted.emplace_back(&behaviour);
}

void BehaviourList::RunStarts() {
    if (m_unstarted.empty()) return;
    std::vector<core::Ref<ScriptBehaviour>> waiting;
    // Taken out first because a Start may add behaviours; those land in the emptied list and wait
    // for the next RunStarts.
    waiting.swap(m_unstarted);
    for (const core::Ref<ScriptBehaviour>& behaviour : waiting) {
        if (behaviour->IsDestroyed()) continue;
        if (!behaviour->IsActiveAndEnabled()) {
            // Inactive or disabled behaviours wait, and are tried again on each later run.
            m_unstarted.push_back(behaviour);
            continue;
        }
        // Set before the call, so a Start that throws is not repeated and updates still follow.
        behaviour->m_started = true;
        GuardedCall(behaviour.get(), "Start", [&] { behaviour->Start(); });
    }
}

void BehaviourList::RunUpdates() {
    // By index: behaviours added meanwhile are appended and have not started.
    for (size_t i = 0; i < m_behaviours.size(); ++i) {
        ScriptBehaviour* behaviour = m_behaviours[i].get();
        if (behaviour->m_started && behaviour->IsActiveAndEnabled()) {
            GuardedCall(behaviour, "Update", [behaviour] { behaviour->Update(); });
        }
    }
}

void BehaviourList::RunLateUpdates() {
    for (size_t i = 0; i < m_behaviours.size(); ++i) {
        ScriptBehaviour* behaviour = m_behaviours[i].get();
        if (behaviour->m_started && behaviour->IsActiveAndEnabled()) {
            GuardedCall(behaviour, "LateUpdate", [behaviour] { behaviour->LateUpdate(); });
        }
    }
}

void BehaviourList::ForEachAlive(const std::function<void(ScriptBehaviour&)>& call) {
    for (size_t i = 0; i < m_behaviours.size(); ++i) {
        // A copied reference keeps the behaviour alive even if the call changes the list.
        core::Ref<ScriptBehaviour> behaviour = m_behaviours[i];
        if (!behaviour->IsDestroyed()) call(*behaviour);
    }
}

void BehaviourList::Compact() {
    if (!m_hasDestroyed) return;
    m_hasDestroyed = false;
    std::erase_if(m_behaviours, [](const core::Ref<ScriptBehaviour>& b) { return b->IsDestroyed(); });
}

void BehaviourList::Clear() {
    m_behaviours.clear();
    m_unstarted.clear();
    m_hasDestroyed = false;
}

}  // namespace tarvix::engine::detail
