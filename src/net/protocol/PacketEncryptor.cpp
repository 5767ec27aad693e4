// PacketEncryptor: the scheme's arithmetic over the constants of ScramblerConstants.hpp.
#include "net/protocol/PacketEncryptor.hpp"

#include <bit>
#include <chrono>
#include <cstring>

#include "net/protocol/ScramblerConstants.hpp"

namespace tarvix::net {
namespace {

// XORs the low byte into the three higher ones.
uint32_t spreadLowByte(uint32_t v) {
    // The low byte itself is unchanged, so applying the function twice restores the value:
    // 0x00000012 becomes 0x12121212 and then 0x00000012 again.
    const uint32_t b0 = v & 0xFF;
    return v ^ (b0 << 8) ^ (b0 << 16) ^ (b0 << 24);
}

}  // namespace

PacketEncryptor::PacketEncryptor()
    : random(static_cast<uint32_t>(std::chrono::steady_clock::now().time_since_epoch().count())) {}

uint32_t PacketEncryptor::GetPacketIndex() {
    const uint32_t r = static_cast<uint32_t>(random());
    // A draw of 0 counts as 1, so the index moves on with every call and two successive packets
    // cannot share one.
    packetIndex += (r & 3) == 0 ? 1 : (r & 3);
    return packetIndex;
}

uint16_t PacketEncryptor::CalcPacketDataVerify(const uint8_t* buffer, int32_t size, uint32_t key) {
    uint8_t low = scrambler::checksumSeedLow;
    uint8_t high = scrambler::checksumSeedHigh;
    for (int32_t i = 0; i < size; ++i) {
        low ^= buffer[i];
        // The high byte gathers each intermediate low byte, which makes the checksum depend on
        // byte order: the bodies 01 02 and 02 01 both end with low 0x59, but with high 0xC1 and
        // 0xC2.
        high ^= low;
    }
    const uint16_t value = static_cast<uint16_t>((high << 8) | low);
    return static_cast<uint16_t>(~(value ^ static_cast<uint16_t>(key)));
}

void PacketEncryptor::EncryptClientPacket(uint8_t* buffer, int32_t size, uint32_t key) {
    if (size <= 0) return;
    int32_t position = 0;
    if (size > 4) {
        uint32_t chain = static_cast<uint32_t>(size) ^ key ^ scrambler::chainSeed;
        // The strict comparison leaves the last one to four bytes to the tail loop: 8 bytes are
        // one word and four tail bytes, 9 bytes are two words and one.
        while (size - position > 4) {
            // The chain takes in the plain word before it is overwritten, so each scrambled word
            // depends on all the words before it.
            chain ^= key ^ ToUInt32(buffer, position);
            GetBytes(buffer, chain, position);
            position += 4;
        }
    }
    const uint8_t tail = static_cast<uint8_t>(key) ^ scrambler::clientTailMask;
    for (; position < size; ++position) buffer[position] ^= tail;
}

uint32_t PacketEncryptor::EncrpytPacketIndex(uint32_t packIndex, uint32_t key, int32_t size) {
    // The size fills the upper half and the key the lower: size 10 with key 0x1234 gives
    // 0x000A1234.
    const uint32_t mix = (static_cast<uint32_t>(size) << 16) | (key & 0xFFFF);
    return spreadLowByte(packIndex ^ mix ^ scrambler::frameMask);
}

uint32_t PacketEncryptor::DecrpytGateKey(uint8_t randomKey, int32_t len) {
    const uint32_t length = static_cast<uint32_t>(len) & 0xFFFF;
    return spreadLowByte(randomKey) ^ (length | (length << 16)) ^ scrambler::frameMask;
}

void PacketEncryptor::DecryptGatePacket(uint8_t* buffer, int32_t size, uint32_t key) {
    const uint8_t mask = static_cast<uint8_t>(key) ^ scrambler::serverBodyMask;
    // The multiplication repeats the mask in all eight bytes, so the wide loop matches the byte
    // loop below on either byte order.
    const uint64_t wideMask = 0x0101010101010101ull * mask;
    int32_t i = 0;
    for (; i + 8 <= size; i += 8) {  // eight bytes at a time
        uint64_t word;
        std::memcpy(&word, buffer + i, 8);
        word ^= wideMask;
        std::memcpy(buffer + i, &word, 8);
    }
    for (; i < size; ++i) buffer[i] ^= mask;
}

void PacketEncryptor::GetBytes(uint8_t* buffer, uint32_t v, int32_t startIndex) {
    // Words are little-endian in the buffer whatever the host, and memcpy permits an unaligned
    // position. The caller must keep four bytes available from startIndex.
    if constexpr (std::endian::native != std::endian::little) v = __builtin_bswap32(v);
    std::memcpy(buffer + startIndex, &v, 4);
}

uint32_t PacketEncryptor::ToUInt32(const uint8_t* buffer, int32_t startIndex) {
    uint32_t v;
    std::memcpy(&v, buffer + startIndex, 4);
    if constexpr (std::endian::native != std::endian::little) v = __builtin_bswap32(v);
    return v;
}

}  // namespace tarvix::net
