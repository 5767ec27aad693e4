// CRC32: table-driven, the table built on first use.
#include "net/rpc/CRC32.hpp"

#include <array>

#include "platform/core/Utf8.hpp"

namespace tarvix::net {
namespace {

const std::array<uint32_t, 256>& table() {
    static const std::array<uint32_t, 256> entries = [] {
        std::array<uint32_t, 256> t{};
        for (uint32_t i = 0; i < 256; ++i) {
            uint32_t c = i;
            // Each step shifts out one bit and applies the polynomial if it was set: entry 128
            // shifts down to 1 in seven steps, and the eighth makes it 0xEDB88320.
            for (int k = 0; k < 8; ++k) c = (c & 1) ? 0xEDB88320u ^ (c >> 1) : c >> 1;
            t[i] = c;
        }
        return t;
    }();
    return entries;
}

}  // namespace

uint32_t CRC32::hash(uint32_t seed, std::string_view data) {
    if (data.empty()) return seed;
    const auto& t = table();
    // Undoing the final inversion of the earlier result restores its running value, so hashing two
    // ASCII pieces in turn equals hashing them joined.
    uint32_t c = ~seed;
    for (char16_t unit : core::utf8::ToUtf16(data)) c = t[(c ^ unit) & 0xFF] ^ (c >> 8);
    return ~c;
}

}  // namespace tarvix::net
