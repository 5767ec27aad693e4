// Utf8: the one UTF-8 decoder and encoder of the framework.
#pragma once

#include <cstddef>
#include <string>
#include <string_view>

namespace tarvix::core::utf8 {

constexpr char32_t kReplacement = 0xFFFD;

// One step of decoding: the code point and the bytes it took. A malformed sequence (a byte that
// cannot lead, an overlong form, a surrogate, a value above U+10FFFF, a missing continuation byte)
// decodes as U+FFFD and takes its longest well-formed prefix, at least one byte, so that decoding
// resumes at the first byte that breaks it.
struct Step {
    char32_t code;  // the code point, or kReplacement
    size_t length;  // bytes taken, at least 1
    bool valid;     // false for a malformed sequence
};

// Decodes the sequence at the start of `text`, which must not be empty.
Step Decode(std::string_view text);
// The length of the longest well-formed start of `bytes`: where Decode would first report a
// malformed sequence, or the whole size. ASCII is skipped a word or more at a time.
size_t ValidPrefix(std::string_view bytes);
// `bytes` with every malformed sequence replaced by U+FFFD.
std::string Sanitize(std::string_view bytes);
constexpr bool IsHighSurrogate(char16_t unit) { return unit >= 0xD800 && unit <= 0xDBFF; }
constexpr bool IsLowSurrogate(char16_t unit) { return unit >= 0xDC00 && unit <= 0xDFFF; }

// `text` in UTF-16; malformed sequences become U+FFFD.
std::u16string ToUtf16(std::string_view text);
// `units` in UTF-8; a surrogate without its partner becomes U+FFFD.
std::string FromUtf16(std::u16string_view units);
// Appends `units` in UTF-8, as FromUtf16 writes them.
void AppendUtf16(std::string& out, std::u16string_view units);
// Appends the encoding of `code`; a surrogate or a value above U+10FFFF appends U+FFFD.
void Append(std::string& out, char32_t code);

}  // namespace tarvix::core::utf8
