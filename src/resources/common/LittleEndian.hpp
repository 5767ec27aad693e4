// Little-endian reads and writes of fixed-width unsigned numbers over raw bytes.
#pragma once

#include <cstddef>
#include <cstdint>
#include <cstring>
#include <span>
#include <string>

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

// Whether `name` is exactly 32 hexadecimal digits, the form of every MD5 resource name.
inline bool IsMd5Name(std::string_view name) noexcept {
    if (name.size() != 32) return false;
    for (char c : name) {
        bool hex = (c >= '0' && c <= '9') || (c >= 'a' && c <= 'f') || (c >= 'A' && c <= 'F');
        if (!hex) return false;
    }
    return true;
}

}  // namespace tarvix::resources
