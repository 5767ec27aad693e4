// SdkJson: the compact JSON texts the framework writes for the publisher and push SDKs.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

namespace tarvix::shell {

// Writes one object with keys in the order added. Strings escape the quotation mark and the
// backslash, write backspace, form feed, line feed, carriage return and tab as backslash escapes and
// every other character outside printable ASCII as \u and four lower-case hexadecimal digits (UTF-16
// units, so a character beyond the basic plane becomes a surrogate pair).
class SdkJsonWriter {
public:
    SdkJsonWriter& Int(std::string_view key, int64_t value);
    // A missing text is written as null.
    SdkJsonWriter& Text(std::string_view key, const std::optional<std::string>& value);
    std::string Finish() const { return m_text + "}"; }

private:
    void Key(std::string_view key);
    std::string m_text = "{";  // the object so far
};

// The JSON string literal of a UTF-8 text by the rules above (core::json with ASCII only; malformed
// UTF-8 becomes U+FFFD).
std::string SdkJsonString(std::string_view utf8);

}  // namespace tarvix::shell
