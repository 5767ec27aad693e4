// Utf8: decoding by the well-formed byte ranges, with the longest-prefix replacement of bad input.
#include "platform/core/Utf8.hpp"

#include <bit>
#include <cstdint>
#include <cstring>

namespace tarvix::core::utf8 {

// Converts between UTF-8 and UTF-16 one code point at a time, and finds or replaces malformed
// UTF-8. Decode settles what counts as malformed and how many bytes a bad stretch takes: ToUtf16
// steps through its input with it, and Sanitize calls it between the good runs that ValidPrefix
// measures. WellFormedLength holds a second copy of Decode's byte ranges, so the two must change
// together. UTF-8 output of single code points goes through Append, which keeps surrogates and too
// large values out.
Step Decode(std::string_view text) {
    const auto lead = static_cast<uint8_t>(text[0]);
    if (lead < 0x80) return {lead, 1, true};
    size_t need = 0;
    char32_t code = 0;
    uint8_t low = 0x80, high = 0xBF;  // range of the first continuation byte
    // C0 and C1 could only encode values below 0x80, so they fall through to the final branch with
    // stray continuation bytes and F5 to FF.
    if (lead >= 0xC2 && lead <= 0xDF) {
        need = 1, code = lead & 0x1F;
    } else if (lead >= 0xE0 && lead <= 0xEF) {
        need = 2, code = lead & 0x0F;
        if (lead == 0xE0) low = 0xA0;   // overlong below U+0800
        if (lead == 0xED) high = 0x9F;  // surrogates
    } else if (lead >= 0xF0 && lead <= 0xF4) {
        need = 3, code = lead & 0x07;
        if (lead == 0xF0) low = 0x90;   // overlong below U+10000
        if (lead == 0xF4) high = 0x8F;  // above U+10FFFF
    } else {
        return {kReplacement, 1, false};
    }
    for (size_t i = 1; i <= need; ++i) {
        const auto next = i < text.size() ? static_cast<uint8_t>(text[i]) : 0;
        // Here i counts the lead and the continuation bytes accepted so far, so returning it
        // leaves the offending byte unread. E2 82 41 fails at i = 2: two bytes become one U+FFFD,
        // and 41 then decodes as "A".
        if (i >= text.size() || next < low || next > high) return {kReplacement, i, false};
        // Each continuation byte adds six bits: E2 82 AC goes from 0x2 to 0x82 to 0x20AC.
        code = (code << 6) | (next & 0x3F);
        low = 0x80, high = 0xBF;
    }
    return {code, need + 1, true};
}

namespace {

bool IsContinuation(uint8_t byte) { return (byte & 0xC0) == 0x80; }

// The length of the well-formed sequence at `p` (`left` bytes readable, at least 1), or 0 where
// Decode reports a malformed one: the same byte ranges, checked without building the code point.
size_t WellFormedLength(const uint8_t* p, size_t left) {
    const uint8_t lead = p[0];
    if (lead < 0x80) return 1;
    if (lead >= 0xC2 && lead <= 0xDF) return left >= 2 && IsContinuation(p[1]) ? 2 : 0;
    if (lead >= 0xE0 && lead <= 0xEF) {
        // The length test must come first, since it guards the read of p[2]. p[1] is left to the
        // range check below, which is at least as strict as IsContinuation.
        if (left < 3 || !IsContinuation(p[2])) return 0;
        const uint8_t low = lead == 0xE0 ? 0xA0 : 0x80, high = lead == 0xED ? 0x9F : 0xBF;
        return p[1] >= low && p[1] <= high ? 3 : 0;
    }
    if (lead >= 0xF0 && lead <= 0xF4) {
        if (left < 4 || !IsContinuation(p[2]) || !IsContinuation(p[3])) return 0;
        const uint8_t low = lead == 0xF0 ? 0x90 : 0x80, high = lead == 0xF4 ? 0x8F : 0xBF;
        return p[1] >= low && p[1] <= high ? 4 : 0;
    }
    return 0;
}

constexpr size_t kAsciiStep = 32;

bool AllAscii(const uint8_t* p) {
    uint64_t words[kAsciiStep / 8];
    std::memcpy(words, p, kAsciiStep);
    // A byte is ASCII when its top bit is clear, so one mask over the combined words tests all 32
    // bytes.
    return ((words[0] | words[1] | words[2] | words[3]) & 0x8080808080808080ull) == 0;
}

}  // namespace

size_t ValidPrefix(std::string_view bytes) {
    const auto* p = reinterpret_cast<const uint8_t*>(bytes.data());
    const size_t size = bytes.size();
    size_t at = 0;
    while (at < size) {
        if (size - at >= kAsciiStep && AllAscii(p + at)) {
            at += kAsciiStep;
            continue;
        }
        if (size - at >= 8) {  // the ASCII before the first other byte of the next eight
            uint64_t word;
            std::memcpy(&word, p + at, 8);
            if (const uint64_t high = word & 0x8080808080808080ull; high == 0) {
                at += 8;
                continue;
            } else {
                // With the first byte in memory in the word's low bits, the lowest set bit marks
                // the first non-ASCII byte: if that is byte 3, the bit is 31, and 31 / 8 = 3.
                at += static_cast<size_t>(std::countr_zero(high)) / 8;
            }
        }
        // The body runs at least once, so the last few bytes, ASCII included, also advance here
        // one sequence at a time.
        do {  // a run of other sequences, as in text of a non-Latin script
            const size_t length = WellFormedLength(p + at, size - at);
            if (length == 0) return at;
            at += length;
        } while (at < size && p[at] >= 0x80);
    }
    return at;
}

std::string Sanitize(std::string_view bytes) {
    size_t valid = ValidPrefix(bytes);
    if (valid == bytes.size()) return std::string(bytes);
    std::string text;
    // U+FFFD takes three bytes, so replacing a single bad byte adds two. Text with more bad bytes
    // may still grow the buffer.
    text.reserve(bytes.size() + 2);
    for (;;) {
        text.append(bytes.substr(0, valid));
        bytes.remove_prefix(valid);
        if (bytes.empty()) return text;
        Append(text, kReplacement);
        // What remains is not empty and starts with a malformed sequence, so Decode gives the size
        // of the bad stretch. For 61 FF 62 the loop appends "a", U+FFFD and "b".
        bytes.remove_prefix(Decode(bytes).length);
        valid = ValidPrefix(bytes);
    }
}

std::u16string ToUtf16(std::string_view text) {
    std::u16string out;
    // Enough for any input: a sequence of one to three bytes gives one unit, and four bytes give
    // two.
    out.reserve(text.size());
    while (!text.empty()) {
        const Step step = Decode(text);
        text.remove_prefix(step.length);
        if (step.code < 0x10000) {
            out.push_back(static_cast<char16_t>(step.code));
        } else {
            // U+1F600 leaves the offset 0xF600, whose upper ten bits give D83D and lower ten DE00.
            const char32_t offset = step.code - 0x10000;
            out.push_back(static_cast<char16_t>(0xD800 + (offset >> 10)));
            out.push_back(static_cast<char16_t>(0xDC00 + (offset & 0x3FF)));
        }
    }
    return out;
}

std::string FromUtf16(std::u16string_view units) {
    std::string out;
    out.reserve(units.size());
    AppendUtf16(out, units);
    return out;
}

void AppendUtf16(std::string& out, std::u16string_view units) {
    for (size_t i = 0; i < units.size(); ++i) {
        char32_t code = units[i];
        // A pair is joined and its second unit skipped. A lone surrogate, also one at the very
        // end, stays in code as it is and Append replaces it.
        if (IsHighSurrogate(units[i]) && i + 1 < units.size() && IsLowSurrogate(units[i + 1]))
            code = 0x10000 + ((code - 0xD800) << 10) + (char32_t(units[++i]) - 0xDC00);
        Append(out, code);
    }
}

void Append(std::string& out, char32_t code) {
    // This must precede the length choice: the replacement then takes the three-byte branch as EF
    // BF BD.
    if ((code >= 0xD800 && code <= 0xDFFF) || code > 0x10FFFF) code = kReplacement;
    if (code < 0x80) {
        out += static_cast<char>(code);
    } else if (code < 0x800) {
        out += static_cast<char>(0xC0 | (code >> 6));
        out += static_cast<char>(0x80 | (code & 0x3F));
    } else if (code < 0x10000) {
        out += static_cast<char>(0xE0 | (code >> 12));
        out += static_cast<char>(0x80 | ((code >> 6) & 0x3F));
        out += static_cast<char>(0x80 | (code & 0x3F));
    } else {
        out += static_cast<char>(0xF0 | (code >> 18));
        out += static_cast<char>(0x80 | ((code >> 12) & 0x3F));
        out += static_cast<char>(0x80 | ((code >> 6) & 0x3F));
        out += static_cast<char>(0x80 | (code & 0x3F));
    }
}

}  // namespace tarvix::core::utf8
