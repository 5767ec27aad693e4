// FrameLayout: handler bytes, client frame types and frame sizes of the game-server protocol.
#pragma once

#include <cstdint>

namespace tarvix::net {

// Client frame types.
enum class Clt2GateProtocol : uint8_t { ePing = 0, eRawPacket = 1, eLuaPacket = 2 };

// Server frame handler bytes; 5 and above are a protocol error.
enum class Gate2CltHandler : uint8_t {
    PingReply = 0,
    InitKey = 1,
    ServerStatus = 2,
    LuaPacket = 3,
    RawPacket = 4
};

inline constexpr int gate2CltHandlerCount = 5;
inline constexpr int32_t pingReplyBodySize = 8;
inline constexpr int32_t initKeyBlockSize = 128;
// Random key byte and 16-bit body length before a packet body.
inline constexpr int32_t packetHeaderSize = 3;
// Type byte, scrambled index, checksum, body length.
inline constexpr int32_t messageHeaderSize = 9;
inline constexpr int32_t pingFrameSize = 9;
// Bodies are framed with a 16-bit length.
inline constexpr int32_t maxBodySize = 65535;

}  // namespace tarvix::net
