// NetPacket: one received packet or connection event, with the connection number it belongs to.
#pragma once

#include <cstdint>
#include <memory>

#include "resources/buffer/ByteBuffer.hpp"

namespace tarvix::net {

enum class NetworkEvent : int32_t {
    Connected = 101,
    ConnectFailure = 102,
    Disconnect = 103,
    InitKey = 104,
    ServerNotReady = 105,
    Packet = 106,
};

struct NetPacket {
    uint32_t connId = 0;             // connection number when the record was made
    resources::ByteArrayRef buffer;  // unscrambled body (may be longer than len); none for events
    int32_t len = 0;                 // body length in bytes
    bool raw = false;                // a raw packet (handler byte 4), not a script packet
    NetworkEvent ev = NetworkEvent::Packet;
};

using NetPacketPtr = std::unique_ptr<NetPacket>;

}  // namespace tarvix::net
