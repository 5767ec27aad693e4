// PeerWire: the game server's side of the wire, written apart from the client's code so that each
// checks the other: values by signature, client frame checks, server frame building.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <variant>
#include <vector>

namespace tarvix::game_peer {

using Bytes = std::vector<uint8_t>;

struct WireValue;
using WireList = std::vector<WireValue>;
struct WireMessage {
    std::string name;
    std::string data;
    bool operator==(const WireMessage&) const = default;
};
// A number, boolean, string, group array (elements are bare values or field lists) or message.
struct WireValue {
    std::variant<double, bool, std::string, WireList, WireMessage> value;
    bool operator==(const WireValue&) const = default;
};
// Text form for logs and test messages: 1.5, true, "s", [..], <name:data>.
std::string ToText(const WireValue& value);
std::string ToText(const WireList& values);

// Values of a payload by signature, or nothing when it does not decode.
std::optional<WireList> DecodeValues(const std::string& signature, const uint8_t* data, size_t size);
// Bytes of values by signature, or nothing when a value does not fit.
std::optional<Bytes> EncodeValues(const std::string& signature, const WireList& values);

// The fingerprint CRC-32: one byte per character, the low byte of each UTF-16 unit of the text.
uint32_t Crc32(uint32_t seed, const std::string& text);

// One client frame checked and unscrambled.
struct ClientFrame {
    uint8_t type = 0;       // 0 ping, 1 raw, 2 script
    uint64_t pingTime = 0;  // for a ping
    uint32_t index = 0;     // the packet index, unscrambled
    Bytes body;             // the plain body
    std::string error;      // set when the frame is invalid
};
// Cuts one frame from the front of `stream`; the bytes it used, or 0 when more are needed.
size_t ReadClientFrame(const uint8_t* stream, size_t size, uint16_t packetKey, ClientFrame& frame);

// Server frames.
Bytes PingReplyFrame(uint64_t value);
// An init-key frame whose position bytes give `position0` and `position1`; `key` receives the key.
Bytes InitKeyFrame(uint8_t position0, uint8_t position1, uint32_t seed, uint16_t& key);
Bytes ServerStatusFrame();
// A script (handler 3) or raw (handler 4) packet with its body scrambled by `randomKey`.
Bytes PacketFrame(bool raw, uint8_t randomKey, const Bytes& body);

}  // namespace tarvix::game_peer
