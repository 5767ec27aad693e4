// RichTextNumbers: the number readings of markup parameters and the emote key format.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

namespace tarvix::ui::richtext {

// A 32-bit integer with optional sign and surrounding white space; nothing for anything else.
std::optional<int32_t> ParseInt32(std::u16string_view text);
// A decimal number (optional sign, digits with an optional fraction, surrounding white space).
std::optional<float> ParseDecimal(std::u16string_view text);
// The value of two hexadecimal digits, or nothing when either is not one.
std::optional<uint8_t> ParseHexByte(char16_t high, char16_t low);
// Makes `key` the `format` with every "{0}" replaced by `argument` (UTF-16, written as UTF-8).
void FormatKey(std::string& key, std::string_view format, std::u16string_view argument);

}  // namespace tarvix::ui::richtext
