/*
 * Runs a named method on a target's script behaviours. Send delivers directly on the main thread,
 * while other threads append to m_queued under m_lock, which DeliverQueued later drains. Both
 * paths end in Deliver, which logs an error when no behaviour took the message.
 */
#include "platform/engine/detail/MessageQueue.hpp"

#include "platform/engine/EngineLog.hpp"
#include "platform/engine/GameObject.hpp"
#include "platform/engine/ScriptBehaviour.hpp"
#include "platform/engine/detail/CallbackGuard.hpp"

namespace tarvix::engine::detail {

MessageQueue& MessageQueue::Instance() {
    static auto* queue = new MessageQueue();  // immortal: may hold objects past static teardown
    return *queue;
}

void MessageQueue::Send(GameObject& target, std::string_view method, const core::Var& argument) {
    if (EngineLog::IsMainThread()) {
        Deliver(target, method, argument);
        return;
    }
    std::lock_guard guard(m_lock);
    m_queued.push_back({core::Ref<GameObject>(&target), std::string(method), argument});
}

void MessageQueue::DeliverQueued() {
    std::deque<Message> messages;
    {
        // The lock covers the swap alone: receivers run unlocked, so one that calls Clear does not
        // deadlock, and messages queued meanwhile wait for the next call.
        std::lock_guard guard(m_lock);
        messages.swap(m_queued);
    }
    for (const Message& message : messages) Deliver(*message.target, message.method, message.argument);
}

void MessageQueue::Clear() {
    std::lock_guard guard(m_lock);
    m_queued.clear();
}

void MessageQueue::Deliver(GameObject& target, std::string_view method, const core::Var& argument) {
    if (!EngineObject::IsAlive(&target)) return;
    core::Ref<GameObject> keepAlive(&target);
    bool received = false;
    // A receiver may add or remove components, so the loop walks its own list and checks that each
    // behaviour is still alive.
    std::vector<core::Ref<Component>> components = target.Components();
    for (const core::Ref<Component>& component : components) {
        auto* behaviour = dynamic_cast<ScriptBehaviour*>(component.get());
        if (!behaviour || !EngineObject::IsAlive(behaviour)) continue;
        GuardedCall(behaviour, method, [&] { received |= behaviour->ReceiveMessage(method, argument); });
    }
    if (!received) {
        EngineLog::LogError("SendMessage " + std::string(method) + " has no receiver on " + target.Name());
    }
}

}  // namespace tarvix::engine::detail
