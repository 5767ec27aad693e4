// MessageQueue: SendMessage delivery, at once on the main thread, queued from the others.
#pragma once

#include <deque>
#include <mutex>
#include <string>
#include <string_view>

#include "platform/core/Var.hpp"

namespace tarvix::engine {
class GameObject;
}

namespace tarvix::engine::detail {

class MessageQueue {
public:
    static MessageQueue& Instance();

    // Delivers at once on the main thread; any other thread queues the message.
    void Send(GameObject& target, std::string_view method, const core::Var& argument);
    // Delivers the queued messages, oldest first (main thread, once a frame).
    void DeliverQueued();
    void Clear();

private:
    struct Message {
        core::Ref<GameObject> target;  // kept alive until delivery; skipped when destroyed by then
        std::string method;            // receiver name
        core::Var argument;            // handed to the receiver
    };
    static void Deliver(GameObject& target, std::string_view method, const core::Var& argument);

    std::mutex m_lock;             // guards m_queued
    std::deque<Message> m_queued;  // sent off the main thread, not yet delivered
};

}  // namespace tarvix::engine::detail
