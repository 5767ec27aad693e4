// MessageDispatcher: key lookup and handler calls.
#include "net/dispatch/MessageDispatcher.hpp"

namespace tarvix::net {

MessageDispatcher& MessageDispatcher::CltLogicDispatcher() {
    static MessageDispatcher dispatcher;
    return dispatcher;
}

void MessageDispatcher::Dispatch(resources::ByteBuffer& buffer) {
    const uint32_t key = buffer.ReadByte();
    const auto found = m_lstHandlers.find(key);
    if (found == m_lstHandlers.end()) return;
    // A handler may add handlers for this key; call the list as it was when the message came.
    const std::vector<MessageHandle> handlers = found->second;
    for (const MessageHandle& handler : handlers) handler(buffer);
}

}  // namespace tarvix::net
