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
    for (const MessageHandle& handler : found->second) handler(buffer);
}

}  // namespace tarvix::net
