// Little-endian reads and writes of fixed-width unsigned numbers over raw bytes.
#pragma once

#include <cstddef>
#include <cstdint>
#include <cstring>
#include <span>
#include <string>
#include <string_view>

namespace tarvix::resources {

inline std::uint32_t ReadU32LE(const std::uint8_t* p) noexcept {
    return std::uint32_t(p[0]) | std::uint32_t(p[1]) << 8 | std::uint32_t(p[2]) << 16 |
           std::uint32_t(p[3]) << 24;
}

inline void WriteU32LE(std::uint8_t* p, std::uint32_t v) noexcept {
    p[0] = std::uint8_t(v);
    p[1] = std::uint8_t(v >> 8);
    p[2] = std::uint8_t(v >> 16);
    p[3] = std::uint8_t(v >> 24);
}

inline void AppendU32LE(std::string& out, std::uint32_t v) {
    std::uint8_t b[4];
    WriteU32LE(b, v);
    out.append(reinterpret_cast<const char*>(b), 4);
}

// Whether each of the 8 bytes of `word` is an ASCII hexadecimal digit, all bytes at once: a byte
// below 0x80 plus (0x80 - lo) sets its top bit exactly when it is at least lo, without a carry
// into the next byte.
inline bool IsHexWord(std::uint64_t word) noexcept {
    constexpr std::uint64_t ones = 0x0101010101010101ull, top = ones * 0x80;
    if (word & top) return false;
    auto inRange = [](std::uint64_t w, std::uint8_t lo, std::uint8_t hi) {
        return (w + ones * (0x80 - lo)) & ~(w + ones * (0x7f - hi)) & top;
    };
    const std::uint64_t folded = word | ones * 0x20;  // 'A'-'F' to 'a'-'f', digits unchanged
    return (inRange(word, '0', '9') | inRange(folded, 'a', 'f')) == top;
}

// Whether `name` is exactly 32 hexadecimal digits, the form of every MD5 resource name.
inline bool IsMd5Name(std::string_view name) noexcept {
    if (name.size() != 32) return false;
    std::uint64_t words[4];
    std::memcpy(words, name.data(), sizeof words);
    return IsHexWord(words[0]) && IsHexWord(words[1]) && IsHexWord(words[2]) && IsHexWord(words[3]);
}

}  // namespace tarvix::resources
