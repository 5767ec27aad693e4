// Utf: the few Unicode conversions the script facade needs (UTF-8, UTF-16, UTF-32).
#pragma once

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "platform/core/Utf8.hpp"

namespace tarvix::script_api {

class Utf {
public:
    static constexpr char32_t kReplacement = core::utf8::kReplacement;

    Utf() = delete;

    // UTF-8 of code points; a surrogate or a value above U+10FFFF is written as kReplacement.
    static std::string encode8(std::u32string_view points);
    // Code points of UTF-16 units (little- or big-endian bytes); a lone surrogate or a trailing odd
    // byte becomes kReplacement.
    static std::u32string decode16(std::string_view bytes, bool bigEndian);
    // Code points of UTF-32 units; an incomplete unit becomes kReplacement.
    static std::u32string decode32(std::string_view bytes, bool bigEndian);
    // Bytes read as text: a byte-order mark selects its encoding and is dropped, else UTF-8;
    // malformed sequences become kReplacement.
    static std::string textFromBytes(std::string_view bytes);
};

}  // namespace tarvix::script_api
