// PacketEncryptor: the packet index, checksum and body scrambles of the game-server protocol.
#pragma once

#include <cstdint>
#include <random>

namespace tarvix::net {

// One instance per direction; the client-side one hands out packet indexes.
class PacketEncryptor {
public:
    PacketEncryptor();

    // The next packet index: one more by 1, 2 or 3 (the low two bits of a random draw, at least 1).
    uint32_t GetPacketIndex();
    uint32_t LastPacketIndex() const { return packetIndex; }

    // Checksum of a plain client body.
    static uint16_t CalcPacketDataVerify(const uint8_t* buffer, int32_t size, uint32_t key);
    // Scrambles a client body in place; key is the packet index.
    static void EncryptClientPacket(uint8_t* buffer, int32_t size, uint32_t key);
    static uint32_t EncrpytPacketIndex(uint32_t packIndex, uint32_t key, int32_t size);
    // Key of a server body from its random key byte and length.
    static uint32_t DecrpytGateKey(uint8_t randomKey, int32_t len);
    // Unscrambles a server body in place.
    static void DecryptGatePacket(uint8_t* buffer, int32_t size, uint32_t key);

    static void GetBytes(uint8_t* buffer, uint32_t v, int32_t startIndex);
    static uint32_t ToUInt32(const uint8_t* buffer, int32_t startIndex);

private:
    uint32_t packetIndex = 0;  // last index handed out; runs on across reconnections
    std::minstd_rand random;   // seeded from the clock
};

}  // namespace tarvix::net
