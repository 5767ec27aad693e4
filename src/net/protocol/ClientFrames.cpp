// ClientFrames: the ping and message layouts.
#include "net/protocol/ClientFrames.hpp"

#include <string>

#include "platform/core/Exception.hpp"

namespace tarvix::net {

// The ping takes no packet index and is not scrambled: one type byte and eight bytes of time make
// the 9 bytes of pingFrameSize.
void BuildPingFrame(resources::ByteBuffer& frame, uint64_t unixSeconds) {
    frame.Reset();
    frame.WriteByte(static_cast<uint8_t>(Clt2GateProtocol::ePing));
    frame.WriteULong(unixSeconds);
}

void BuildMessageFrame(resources::ByteBuffer& frame, Clt2GateProtocol type, uint8_t* body, int32_t size,
                       PacketEncryptor& encryptor, uint16_t packetKey) {
    // Tested before an index is drawn, so a refused body uses up no index and stays unscrambled.
    if (size > maxBodySize)
        throw core::Exception(
            core::ExceptionKind::ArgumentOutOfRange,
            "message body of " + std::to_string(size) + " bytes is over " + std::to_string(maxBodySize));
    const uint32_t index = encryptor.GetPacketIndex();
    // The checksum covers the plain body, so it must be taken before the next line scrambles those
    // same bytes.
    const uint16_t checksum = PacketEncryptor::CalcPacketDataVerify(body, size, packetKey);
    PacketEncryptor::EncryptClientPacket(body, size, index);
    frame.Reset();
    frame.requireSpace(messageHeaderSize + size);
    frame.WriteByte(static_cast<uint8_t>(type));
    // The body is keyed by the index, and the index by the packet key and size, so the length
    // below is written unscrambled.
    frame.WriteUInt(PacketEncryptor::EncrpytPacketIndex(index, packetKey, size));
    frame.WriteUShort(checksum);
    frame.WriteUShort(static_cast<uint16_t>(size));
    frame.WriteBytes({body, static_cast<size_t>(size)});
}

}  // namespace tarvix::net
