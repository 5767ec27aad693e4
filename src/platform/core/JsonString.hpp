// JsonString: the one JSON string writer of the framework.
#pragma once

#include <string>
#include <string_view>

namespace tarvix::core::json {

// Which characters a string may carry unescaped besides printable ASCII.
enum class Characters {
    Utf8,   // every character from U+0020 up, as UTF-8
    Ascii,  // none: everything outside 32 to 126 is a \u escape
};

// The inside of a JSON string literal for a UTF-8 text: the quotation mark and the backslash take a
// backslash; backspace, form feed, line feed, carriage return and tab their short escapes; every
// other control character (and with Ascii every character outside 32 to 126) becomes \u and four
// lower-case hexadecimal digits, UTF-16 units, so a character beyond the basic plane is a surrogate
// pair. Malformed UTF-8 is written as U+FFFD (the framework's one decoder, core::utf8).
std::string Escape(std::string_view text, Characters characters = Characters::Utf8);
// The same inside quotation marks.
std::string Quote(std::string_view text, Characters characters = Characters::Utf8);

}  // namespace tarvix::core::json
