// ScriptNetPacket: the copy into a queue record.
#include "net/script/ScriptNetPacket.hpp"

#include <algorithm>

namespace tarvix::net {

TARVIX_DEFINE_TYPE(ScriptNetPacket, "NetPacket", core::Object)

NetPacketPtr ScriptNetPacket::toRecord() const {
    auto record = std::make_unique<NetPacket>();
    record->connId = connId;
    record->raw = raw;
    record->ev = static_cast<NetworkEvent>(ev);
    // For an 8-byte body, a len of 20 gives 8 and a len of -1 gives 0, which keeps the copy inside
    // the script's array.
    const int32_t length = buffer ? std::clamp(len, 0, buffer->Length()) : 0;
    if (length > 0) {
        record->buffer = core::MakeRef<core::Array<uint8_t>>(length);
        std::copy_n(buffer->Items().begin(), length, record->buffer->begin());
    }
    // Stores the clamped length, so the record does not claim more bytes than it holds.
    record->len = length;
    return record;
}

}  // namespace tarvix::net
