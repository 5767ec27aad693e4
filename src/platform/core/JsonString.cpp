// JsonString: escaping by code point, decoded with core::utf8.
#include "platform/core/JsonString.hpp"

#include <cstdint>

#include "platform/core/Utf8.hpp"

namespace tarvix::core::json {

namespace {

void AppendUnit(std::string& out, uint32_t unit) {
    static constexpr char kHex[] = "0123456789abcdef";
    out += "\\u";
    for (int shift = 12; shift >= 0; shift -= 4) out += kHex[(unit >> shift) & 0xF];
}

// The short escape of a character, or null.
const char* ShortEscape(char32_t c) {
    switch (c) {
        case '"':
            return "\\\"";
        case '\\':
            return "\\\\";
        case '\b':
            return "\\b";
        case '\f':
            return "\\f";
        case '\n':
            return "\\n";
        case '\r':
            return "\\r";
        case '\t':
            return "\\t";
        default:
            return nullptr;
    }
}

}  // namespace

std::string Escape(std::string_view text, Characters characters) {
    std::string out;
    out.reserve(text.size());
    while (!text.empty()) {
        const utf8::Step step = utf8::Decode(text);
        const char32_t c = step.code;
        if (const char* escape = ShortEscape(c)) {
            out += escape;
        } else if (c >= 0x20 && (c <= 0x7E || characters == Characters::Utf8)) {
            // A valid sequence is copied byte for byte, while a malformed one is replaced by the
            // encoding of the decoder's code, so its raw bytes stay out of the output.
            if (step.valid)
                out.append(text.substr(0, step.length));
            else
                utf8::Append(out, c);
        } else if (c >= 0x10000) {
            AppendUnit(out, 0xD800 + ((c - 0x10000) >> 10));
            AppendUnit(out, 0xDC00 + ((c - 0x10000) & 0x3FF));
        } else {
            AppendUnit(out, c);
        }
        text.remove_prefix(step.length);
    }
    return out;
}

std::string Quote(std::string_view text, Characters characters) {
    return '"' + Escape(text, characters) + '"';
}

}  // namespace tarvix::core::json
