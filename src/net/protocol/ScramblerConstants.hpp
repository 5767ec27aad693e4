// ScramblerConstants: the fixed values of the packet scrambler, shared by the client and the game peer.
//
// The game server holds the same values; changing one breaks every connection. Documented in
// docs/formats.md.
#pragma once

#include <cstdint>

namespace tarvix::net::scrambler {

// Starting values of the checksum's two running bytes.
inline constexpr uint8_t checksumSeedLow = 0x5A;
inline constexpr uint8_t checksumSeedHigh = 0xC3;
// Starting value of the client body's word chain (before size and key are mixed in).
inline constexpr uint32_t chainSeed = 0x7F3A9E41u;
// XORed into every tail byte of a client body, with the key's low byte.
inline constexpr uint8_t clientTailMask = 0xA6;
// XORed into the scrambled packet index and into the server body key.
inline constexpr uint32_t frameMask = 0x3C5E9B17u;
// XORed into every server body byte, with the body key's low byte.
inline constexpr uint8_t serverBodyMask = 0x6D;
// Added (modulo 256) to the first two bytes of the init-key block to give the key positions.
inline constexpr uint8_t initKeyPositionOffset = 0x29;

}  // namespace tarvix::net::scrambler
