// Guid: random bytes from the system's source, laid out as a version-4 identifier.
#include "platform/engine/Guid.hpp"

#include <array>
#include <cctype>
#include <cstdint>
#include <random>

namespace tarvix::engine {

std::string Guid::NewGuid() {
    // Each thread seeds its own generator on its first call and keeps it afterwards, so calls on
    // different threads share no state and need no lock.
    thread_local std::mt19937_64 generator{std::random_device{}()};
    std::array<uint8_t, 16> bytes{};
    for (size_t i = 0; i < bytes.size(); i += 8) {
        uint64_t word = generator();
        // Spreads one 64-bit word over eight bytes, lowest byte first: 0x0807060504030201 would
        // fill them with 01, 02 and so on up to 08.
        for (size_t j = 0; j < 8; ++j) bytes[i + j] = static_cast<uint8_t>(word >> (8 * j));
    }
    bytes[6] = static_cast<uint8_t>((bytes[6] & 0x0F) | 0x40);  // version 4
    bytes[8] = static_cast<uint8_t>((bytes[8] & 0x3F) | 0x80);  // the standard variant
    static constexpr char kDigits[] = "0123456789abcdef";
    std::string text;
    text.reserve(36);
    for (size_t i = 0; i < bytes.size(); ++i) {
        // Hyphens go in before bytes 4, 6, 8 and 10, which puts them at text positions 8, 13, 18
        // and 23, the ones IsGuidText checks.
        if (i == 4 || i == 6 || i == 8 || i == 10) text.push_back('-');
        text.push_back(kDigits[bytes[i] >> 4]);
        text.push_back(kDigits[bytes[i] & 0x0F]);
    }
    return text;
}

bool Guid::IsGuidText(std::string_view text) {
    if (text.size() != 36) return false;
    for (size_t i = 0; i < text.size(); ++i) {
        const bool hyphen = i == 8 || i == 13 || i == 18 || i == 23;
        // The cast matters where char is signed: std::isxdigit is undefined for negative values
        // other than EOF.
        if (hyphen ? text[i] != '-' : !std::isxdigit(static_cast<unsigned char>(text[i]))) return false;
    }
    return true;
}

}  // namespace tarvix::engine
