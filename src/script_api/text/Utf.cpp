// Utf: decoders that never fail (malformed input becomes the replacement character) and the encoder.
#include "script_api/text/Utf.hpp"

#include "platform/core/Utf8.hpp"

namespace tarvix::script_api {

namespace {

// Turns bytes of several Unicode encodings into UTF-8 text without failing on bad input.
// textFromBytes picks the encoding from the leading bytes; UTF-16 and UTF-32 go through a decoder
// to code points and then through encode8, while UTF-8 is only sanitized. No state is kept.
bool isSurrogate(char32_t c) { return c >= 0xD800 && c <= 0xDFFF; }

// Takes the most significant byte first in either order: the little-endian bytes 3D D8 give
// 0xD83D. The caller must ensure that `width` bytes exist from `at`.
uint32_t readUnit(std::string_view bytes, size_t at, size_t width, bool bigEndian) {
    uint32_t unit = 0;
    for (size_t i = 0; i < width; ++i) {
        const uint32_t byte = static_cast<unsigned char>(bytes[at + (bigEndian ? i : width - 1 - i)]);
        unit = unit << 8 | byte;
    }
    return unit;
}

}  // namespace

std::string Utf::encode8(std::u32string_view points) {
    std::string bytes;
    for (char32_t c : points) core::utf8::Append(bytes, c);
    return bytes;
}

std::u32string Utf::decode16(std::string_view bytes, bool bigEndian) {
    std::u32string points;
    size_t at = 0;
    while (at + 2 <= bytes.size()) {
        const char32_t unit = readUnit(bytes, at, 2, bigEndian);
        at += 2;
        if (unit >= 0xD800 && unit <= 0xDBFF && at + 2 <= bytes.size()) {
            const char32_t low = readUnit(bytes, at, 2, bigEndian);
            // A pair such as D83D DE00 gives 0x10000 + 0xF400 + 0x200 = 0x1F600. If the second
            // unit is no low surrogate, `at` stays on it, so D83D 0041 yields a replacement and
            // then "A".
            if (low >= 0xDC00 && low <= 0xDFFF) {
                points += 0x10000 + ((unit - 0xD800) << 10) + (low - 0xDC00);
                at += 2;
                continue;
            }
        }
        points += isSurrogate(unit) ? kReplacement : unit;
    }
    if (at < bytes.size()) points += kReplacement;
    return points;
}

// Values are not checked here: surrogates and numbers above U+10FFFF pass through and are replaced
// only in encode8.
std::u32string Utf::decode32(std::string_view bytes, bool bigEndian) {
    std::u32string points;
    size_t at = 0;
    for (; at + 4 <= bytes.size(); at += 4) points += readUnit(bytes, at, 4, bigEndian);
    if (at < bytes.size()) points += kReplacement;
    return points;
}

std::string Utf::textFromBytes(std::string_view bytes) {
    if (bytes.starts_with("\xEF\xBB\xBF")) return core::utf8::Sanitize(bytes.substr(3));
    // Must come before the two-byte test, since this mark also starts with FF FE. The explicit
    // length 4 is needed because the literal holds zero bytes: built from the pointer alone, the
    // big-endian mark below would be an empty view, which every input starts with.
    if (bytes.starts_with(std::string_view("\xFF\xFE\0\0", 4)))
        return encode8(decode32(bytes.substr(4), false));
    if (bytes.starts_with(std::string_view("\0\0\xFE\xFF", 4)))
        return encode8(decode32(bytes.substr(4), true));
    if (bytes.starts_with("\xFF\xFE")) return encode8(decode16(bytes.substr(2), false));
    if (bytes.starts_with("\xFE\xFF")) return encode8(decode16(bytes.substr(2), true));
    return core::utf8::Sanitize(bytes);
}

}  // namespace tarvix::script_api
