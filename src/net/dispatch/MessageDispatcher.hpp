// MessageDispatcher: the raw-message dispatcher, handlers listed by a one-byte message key.
#pragma once

#include <cstdint>
#include <functional>
#include <map>
#include <vector>

#include "resources/buffer/ByteBuffer.hpp"

namespace tarvix::net {

class MessageDispatcher {
public:
    using MessageHandle = std::function<void(resources::ByteBuffer&)>;

    // The one instance, made on first use (main thread).
    static MessageDispatcher& CltLogicDispatcher();

    // Reads the key byte and calls the handlers listed for it in order, with the buffer after the key.
    void Dispatch(resources::ByteBuffer& buffer);
    void AddHandler(uint32_t key, MessageHandle handler) { m_lstHandlers[key].push_back(std::move(handler)); }

private:
    std::map<uint32_t, std::vector<MessageHandle>> m_lstHandlers;
};

}  // namespace tarvix::net
