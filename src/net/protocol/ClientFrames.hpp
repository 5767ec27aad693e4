// ClientFrames: building the client's ping and message frames.
#pragma once

#include <cstdint>

#include "net/protocol/FrameLayout.hpp"
#include "net/protocol/PacketEncryptor.hpp"
#include "resources/buffer/ByteBuffer.hpp"

namespace tarvix::net {

// Writes the ping frame carrying `unixSeconds` into an emptied `frame`.
void BuildPingFrame(resources::ByteBuffer& frame, uint64_t unixSeconds);

// Frames the first `size` bytes of `body` as a message: the body is scrambled in place and the
// frame written into an emptied `frame`. A body over maxBodySize throws core::Exception (its
// 16-bit length would wrap).
void BuildMessageFrame(resources::ByteBuffer& frame, Clt2GateProtocol type, uint8_t* body, int32_t size,
                       PacketEncryptor& encryptor, uint16_t packetKey);

}  // namespace tarvix::net
