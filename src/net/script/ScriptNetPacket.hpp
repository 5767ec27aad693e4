// ScriptNetPacket: the script class "NetPacket", a record that scripts fill and hand to the network
// manager's queueing members (AddNetEvent, AddLuaNetPacket, AddRawNetPacket) as the network thread
// hands its records.
#pragma once

#include <cstdint>

#include "net/connection/NetPacket.hpp"
#include "platform/core/Array.hpp"
#include "platform/core/Object.hpp"

namespace tarvix::net {

class ScriptNetPacket final : public core::Object {
    TARVIX_OBJECT(ScriptNetPacket)

public:
    uint32_t connId = 0;                     // connection number the record belongs to
    core::Ref<core::Array<uint8_t>> buffer;  // the body; none for events
    int32_t len = 0;                         // body length in bytes
    bool raw = false;                        // a raw packet, not a script packet
    int32_t ev = static_cast<int32_t>(NetworkEvent::Packet);

    // A queue record of these values holding a copy of the body's first `len` bytes (at most the
    // body's length, none for a negative `len`), so the array the script holds stays its own.
    NetPacketPtr toRecord() const;
};

}  // namespace tarvix::net
