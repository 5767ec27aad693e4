// CRC32: the reflected CRC-32 (polynomial 0xEDB88320) that can continue from an earlier result.
#pragma once

#include <cstdint>
#include <string_view>

namespace tarvix::net {

class CRC32 {
public:
    CRC32() = delete;
    // The CRC of the UTF-8 text taken as one byte per character, the low byte of each of its UTF-16
    // units (malformed sequences count as U+FFFD), continuing from `seed`; an empty text returns `seed`.
    static uint32_t hash(uint32_t seed, std::string_view data);
};

}  // namespace tarvix::net
